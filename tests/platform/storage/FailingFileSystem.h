#pragma once
// A file system under SQLite that passes everything to the real one, except for the files whose
// name ends in a chosen text (and, for writes and syncs, their journals), where it fails the way
// a disk or its permissions can.
#include <sqlite3.h>

#include <cstring>
#include <string>

namespace tw::test {

class FailingFileSystem {
 public:
  enum class Fault {
    None,
    CannotOpen,  ///< open fails as it does for a file without read permission
    ReadOnly,    ///< opened read-only, as for a file without write permission
    ReadError,   ///< every read fails with EIO
    DiskFull,    ///< writes fail as on a full disk (ENOSPC)
    WriteError,  ///< writes fail with EIO
    SyncError,   ///< syncs (fsync) fail with EIO
  };

  /// Installs itself as SQLite's default file system until destroyed.
  explicit FailingFileSystem(std::string suffix) : suffix_(std::move(suffix)) {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "tw-failing";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FailingFileSystem() { sqlite3_vfs_unregister(&vfs_); }
  FailingFileSystem(const FailingFileSystem&) = delete;
  FailingFileSystem& operator=(const FailingFileSystem&) = delete;

  /// A write or sync fault passes the first `skip` writes (or syncs) and fails the next
  /// `times` (all of them when negative). Counting starts again at every Set.
  void Set(Fault f, int skip = 0, int times = -1) {
    fault_ = f;
    skip_ = skip;
    times_ = times;
    writes_ = syncs_ = 0;
  }
  /// Writes and syncs of the file and its journal since the last Set.
  int Writes() const { return writes_; }
  int Syncs() const { return syncs_; }

 private:
  struct File {
    sqlite3_file base;
    FailingFileSystem* owner;
    bool target;
    bool written;  // the file or its journal: where a write or sync fault strikes
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  }
  // Whether the fault is `f` and strikes the write or sync numbered `n` (from 0).
  bool Strikes(int n, Fault f) const { return fault_ == f && n >= skip_ && (times_ < 0 || n < skip_ + times_); }

  static FailingFileSystem* Of(sqlite3_vfs* v) { return static_cast<FailingFileSystem*>(v->pAppData); }
  static File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FailingFileSystem* self = Of(v);
    File* f = F(file);
    f->base.pMethods = nullptr;
    f->owner = self;
    const std::string n = name ? name : "";
    f->target = EndsWith(n, self->suffix_);
    f->written = f->target || EndsWith(n, self->suffix_ + "-journal");
    if (f->target && self->fault_ == Fault::CannotOpen) return SQLITE_CANTOPEN;
    if (f->target && self->fault_ == Fault::ReadOnly) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = self->real_->xOpen(self->real_, name, f->Real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
  }

  static int Close(sqlite3_file* f) {
    sqlite3_file* real = F(f)->Real();
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  }
  static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    if (F(f)->target && F(f)->owner->fault_ == Fault::ReadError) return SQLITE_IOERR_READ;
    return F(f)->Real()->pMethods->xRead(F(f)->Real(), out, n, at);
  }
  static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    FailingFileSystem* o = F(f)->owner;
    if (F(f)->written && o->Strikes(o->writes_++, Fault::DiskFull)) return SQLITE_FULL;
    if (F(f)->written && o->Strikes(o->writes_ - 1, Fault::WriteError)) return SQLITE_IOERR_WRITE;
    return F(f)->Real()->pMethods->xWrite(F(f)->Real(), in, n, at);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return F(f)->Real()->pMethods->xTruncate(F(f)->Real(), size);
  }
  static int Sync(sqlite3_file* f, int flags) {
    FailingFileSystem* o = F(f)->owner;
    if (F(f)->written && o->Strikes(o->syncs_++, Fault::SyncError)) return SQLITE_IOERR_FSYNC;
    return F(f)->Real()->pMethods->xSync(F(f)->Real(), flags);
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return F(f)->Real()->pMethods->xFileSize(F(f)->Real(), size);
  }
  static int Lock(sqlite3_file* f, int level) { return F(f)->Real()->pMethods->xLock(F(f)->Real(), level); }
  static int Unlock(sqlite3_file* f, int level) { return F(f)->Real()->pMethods->xUnlock(F(f)->Real(), level); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return F(f)->Real()->pMethods->xCheckReservedLock(F(f)->Real(), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return F(f)->Real()->pMethods->xFileControl(F(f)->Real(), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return F(f)->Real()->pMethods->xSectorSize(F(f)->Real()); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return F(f)->Real()->pMethods->xDeviceCharacteristics(F(f)->Real());
  }

  // Version 1: no shared memory, which the store (rollback journal) does not use.
  static constexpr sqlite3_io_methods kMethods = {1,
                                                  &Close,
                                                  &Read,
                                                  &Write,
                                                  &Truncate,
                                                  &Sync,
                                                  &FileSize,
                                                  &Lock,
                                                  &Unlock,
                                                  &CheckReservedLock,
                                                  &FileControl,
                                                  &SectorSize,
                                                  &DeviceCharacteristics,
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  nullptr};

  std::string suffix_;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  Fault fault_ = Fault::None;
  int skip_ = 0, times_ = -1;
  int writes_ = 0, syncs_ = 0;
};

}  // namespace tw::test
