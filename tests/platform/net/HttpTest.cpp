/*
 * Exercises the HTTP client against a server on the loopback interface, so no outside host is
 * involved. Blocking requests hand back their response directly, while asynchronous ones are
 * delivered as the engine runs its frames, so those tests pump frames until the requests are done.
 * The canned routes are shared, but each test starts its own server and so has its own port and
 * request count.
 */
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace tw {
namespace {

using test::LocalHttpServer;

// 1,536,000 bytes, over the limit of 1,048,576 that the size cases expect to meet.
const std::string kBig(1500 * 1024, 'b');

// /big announces its length, so it can be turned down from the headers alone; /bigstream sends
// none, so the limit can only be noticed while the body arrives. /slow waits 3 s, ten times the
// timeout used on it. The last two redirects lead from http to other schemes and must not be
// followed.
std::map<std::string, LocalHttpServer::Reply> Routes() {
  return {
      {"/ok", {200, "hello", "", 0, true}},
      {"/created", {201, "made", "", 0, true}},
      {"/missing", {404, "not here", "", 0, true}},
      {"/broken", {500, "oops", "", 0, true}},
      {"/slow", {200, "late", "", 3000, true}},
      {"/big", {200, kBig, "", 0, true}},
      {"/bigstream", {200, kBig, "", 0, false}},
      {"/tohere", {302, "", "Location: /ok\r\n", 0, true}},
      {"/toftp", {302, "", "Location: ftp://127.0.0.1/file\r\n", 0, true}},
      {"/tofile", {302, "", "Location: file:///etc/passwd\r\n", 0, true}},
  };
}

TEST(HttpTest, BlockingGetTellsSuccessHttpErrorsAndNetworkErrorsApart) {
  LocalHttpServer server(Routes());
  const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/ok";
  struct Case {
    std::string url;
    HttpResult result;
    long status;
    std::string body;
    std::string errorPart;
  };
  const Case cases[] = {
      {server.Url("/ok"), HttpResult::Success, 200, "hello", ""},
      {server.Url("/created"), HttpResult::Success, 201, "made", ""},
      {server.Url("/missing"), HttpResult::HttpError, 404, "not here", ""},
      {server.Url("/broken"), HttpResult::HttpError, 500, "oops", ""},
      {server.Url("/nowhere"), HttpResult::HttpError, 404, "not found", ""},
      {server.Url("/tohere"), HttpResult::Success, 200, "hello", ""},
      {server.Url("/big"), HttpResult::NetworkError, 0, "", "larger than 1048576 bytes"},
      {server.Url("/bigstream"), HttpResult::NetworkError, 0, "", "larger than 1048576 bytes"},
      {server.Url("/toftp"), HttpResult::NetworkError, 0, "", ""},
      {server.Url("/tofile"), HttpResult::NetworkError, 0, "", ""},
      {refused, HttpResult::NetworkError, 0, "", ""},
      // Last: the server answers one connection at a time.
      {server.Url("/slow"), HttpResult::NetworkError, 0, "", "timed out after 0.3 s"},
  };
  HttpOptions options;
  // Short enough to give up on /slow long before its answer, and it applies to the other rows as
  // well, which reply without delay.
  options.timeoutSeconds = 0.3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpResponse r = Http::Get(c.url, options);
    EXPECT_EQ(r.result, c.result) << r.error;
    // A network error reports status 0 even where the server did answer: the 200 of /big and the
    // 302 of /toftp are not passed on.
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    // Error text goes with network errors alone; a 404 or 500 is a complete answer and leaves it
    // empty.
    EXPECT_EQ(r.error.empty(), c.result != HttpResult::NetworkError);
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
  }
}

TEST(HttpTest, OnlyHttpAndHttpsAddressesAreAccepted) {
  LocalHttpServer server(Routes());
  // Several refused rows carry this server's own port, so a request that slipped through would
  // show in its count.
  const std::string port = std::to_string(server.Port());
  // The scheme is matched whatever its case, and a host is required. Spaces and line breaks are
  // refused, since \r\n inside an address would end the request line and let the rest pass as a
  // header.
  const std::pair<std::string, bool> cases[] = {
      {"http://127.0.0.1:" + port + "/ok", true},
      {"HTTP://127.0.0.1:" + port + "/ok", true},
      {"https://localhost/", true},
      {"ftp://127.0.0.1:" + port + "/ok", false},
      {"file:///etc/passwd", false},
      {"gopher://127.0.0.1/", false},
      {"127.0.0.1:" + port + "/ok", false},
      {"http://", false},
      {"http:///ok", false},
      {"http://127.0.0.1:" + port + "/ok\r\nX-Injected: 1", false},
      {"http://127.0.0.1:" + port + "/o k", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Http::IsAllowedUrl(url), allowed);
    if (allowed) continue;
    HttpResponse r = Http::Get(url);
    EXPECT_TRUE(r.IsNetworkError());
    EXPECT_EQ(r.error, "refused address: only http and https addresses are allowed");
  }
  EXPECT_EQ(server.Requests(), 0);  // a refused address never reaches the network
}

// Record the frame phases around the delivery of results.
class LateProbe final : public Component {
  TW_COMPONENT(LateProbe)

 public:
  // Belongs to the test and must be set before the first frame, as LateUpdate uses it unchecked.
  std::vector<std::string>* trace = nullptr;
  void LateUpdate() override { trace->push_back("late " + std::to_string(Time::FrameCount())); }
};
class RenderProbe final : public EngineSystem {
 public:
  std::vector<std::string>* trace = nullptr;
  void Render() override { trace->push_back("render " + std::to_string(Time::FrameCount())); }
};

TEST(HttpTest, AsyncResultsArriveOnTheMainThreadAfterLateUpdate) {
  LocalHttpServer server(Routes());
  Engine engine;
  std::vector<std::string> trace;
  GameObject* go = GameObject::Create("probe");
  go->AddComponent<LateProbe>()->trace = &trace;
  RenderProbe renderProbe;
  renderProbe.trace = &trace;
  engine.AddSystem(&renderProbe);

  const std::thread::id mainThread = std::this_thread::get_id();
  const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/";
  struct Case {
    std::string url;
    HttpResult result;
    long status;
  };
  const Case cases[] = {
      {server.Url("/ok"), HttpResult::Success, 200},
      {server.Url("/broken"), HttpResult::HttpError, 500},
      {refused, HttpResult::NetworkError, 0},
      {"ftp://127.0.0.1/", HttpResult::NetworkError, 0},
  };
  std::vector<std::shared_ptr<HttpAsyncGet>> ops;
  std::vector<int> calls(std::size(cases), 0);
  // i is captured by value because the loop moves on, the rest by reference. The callback may read
  // ops[i] only because it never runs inside GetAsync, when that element is not yet stored.
  for (size_t i = 0; i < std::size(cases); ++i)
    ops.push_back(Http::GetAsync(cases[i].url, [&, i](const HttpResponse& r) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      EXPECT_TRUE(ops[i]->IsDone());
      EXPECT_EQ(r.result, cases[i].result);
      ++calls[i];
      trace.push_back("result " + std::to_string(i) + " " + std::to_string(Time::FrameCount()));
    }));
  for (auto& op : ops) EXPECT_FALSE(op->IsDone());  // never during the call that started it

  // The sleep gives the requests real time to progress between frames. The cap of 500 frames, at
  // least 2.5 s of sleeping, makes a lost result fail the test instead of hanging it.
  for (int frame = 0; frame < 500; ++frame) {
    bool all = true;
    for (auto& op : ops) all = all && op->IsDone();
    if (all) break;
    engine.Frame(1.0 / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].url);
    ASSERT_TRUE(ops[i]->IsDone());
    EXPECT_EQ(calls[i], 1);
    EXPECT_EQ(ops[i]->Response().status, cases[i].status);
    // The result of frame F sits between that frame's LateUpdate and its drawing.
    auto at = std::find_if(trace.begin(), trace.end(),
                           [&](const std::string& s) { return s.rfind("result " + std::to_string(i) + " ", 0) == 0; });
    ASSERT_NE(at, trace.end());
    // The frame number follows the last space: "result 2 7" gives "7", which then names the "late
    // 7" and "render 7" entries.
    std::string frame = at->substr(at->rfind(' ') + 1);
    auto late = std::find(trace.begin(), trace.end(), "late " + frame);
    auto render = std::find(trace.begin(), trace.end(), "render " + frame);
    // Iterators into one vector compare by position, so a smaller one was recorded earlier.
    EXPECT_LT(late, at);
    EXPECT_GT(render, at);
  }
  EXPECT_EQ(ops[0]->Response().body, "hello");
  // renderProbe is declared after the engine and so destroyed before it; it has to be taken out
  // while both still exist.
  engine.RemoveSystem(&renderProbe);
}

TEST(HttpTest, CancelledRequestDeliversNothing) {
  LocalHttpServer server(Routes());
  Engine engine;
  bool called = false;
  auto cancelled = Http::GetAsync(server.Url("/ok"), [&](const HttpResponse&) { called = true; });
  // No frame has run yet, so the result cannot have been delivered before the cancel.
  cancelled->Cancel();
  // Started after the cancelled request and polled without a callback, it shows when results are
  // getting through.
  auto other = Http::GetAsync(server.Url("/ok"));
  for (int frame = 0; frame < 500 && !other->IsDone(); ++frame) {
    engine.Frame(1.0 / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(other->IsDone());
  // A few more frames, so that a late delivery of the cancelled request would still be caught.
  for (int frame = 0; frame < 5; ++frame) engine.Frame(1.0 / 30);
  EXPECT_FALSE(called);
  // A cancelled request stays not done, so a loop waiting on IsDone alone would never end.
  EXPECT_FALSE(cancelled->IsDone());
}

}  // namespace
}  // namespace tw
