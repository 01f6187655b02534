#pragma once
// Runs a writer in a child process that saves one numbered write after another, lets it get at
// least three done, waits a moment that depends on `round` and kills it without warning, so a
// test can check that what the store holds is whole whatever the moment of the kill.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tw::test {

struct KilledWriter {
  bool killed = false;  ///< the child ended by the kill, not by itself
  int done = 0;         ///< the last write the child reported finished before the kill
};

/// `write(i)` makes write number i (1, 2, ...) in the child; false ends the child.
inline KilledWriter KillWhileWriting(int round, const std::function<bool(int)>& write) {
  KilledWriter out;
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return out;
  pid_t child = fork();
  if (child < 0) return out;
  if (child == 0) {
    close(pipeFd[0]);
    for (int i = 1;; ++i) {
      if (!write(i)) _exit(1);
      if (::write(pipeFd[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(pipeFd[1]);
  for (int waits = 0; waits < 200 && out.done < 3; ++waits) {
    pollfd p{pipeFd[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    int i;
    if (read(pipeFd[0], &i, sizeof i) == sizeof i) out.done = i;
  }
  usleep(static_cast<useconds_t>(round * 53 % 700));  // somewhere in a later write
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFd[0]);
  out.killed = WIFSIGNALED(status);
  return out;
}

}  // namespace tw::test
