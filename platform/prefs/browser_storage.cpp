// SPDX-License-Identifier: MIT
#include "platform/prefs/browser_storage.h"

#include <emscripten.h>
#include <emscripten/threading.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "platform/base/log.h"

namespace pw {
namespace {

// The page's side (browser_storage.js) runs on the main thread, where the file system lives; a
// store opened on a worker thread is handed over from there too.
int persistFile(const char* path) {
    // Blocks the calling thread until the main thread has run the script, so the path pointer
    // stays valid while it is read. The callers take 0 as success; a page without pomwickStorage
    // gives 1, which counts as a failure.
    return MAIN_THREAD_EM_ASM_INT({ return Module.pomwickStorage ? Module.pomwickStorage.persist(UTF8ToString($0)) : 1; },
                                  path);
}
int forgetFile(const char* path) {
    return MAIN_THREAD_EM_ASM_INT({ return Module.pomwickStorage ? Module.pomwickStorage.forget(UTF8ToString($0)) : 1; },
                                  path);
}

} // namespace

struct BrowserStorage::Vfs {
    sqlite3_vfs vfs{};        // ours: registered as the default
    sqlite3_vfs* real = nullptr;
    std::string folder;       // with a trailing '/'

    // A plain prefix test; the trailing slash keeps "/data2/a.db" out of "/data/". A null name,
    // which SQLite uses for temporary files, is not below.
    bool below(const char* path) const { return path && std::strncmp(path, folder.c_str(), folder.size()) == 0; }
    static Vfs& of(sqlite3_vfs* v) { return *static_cast<Vfs*>(v->pAppData); }
};

namespace {

// Our file: the methods below, then the real file system's own file, which they forward to.
struct File {
    sqlite3_file base;
    const char* path;   // SQLite keeps the name alive until xClose
    bool durable;       // below the data folder: syncs reach IndexedDB
    sqlite3_file* real();
};
// File's size rounded up to a multiple of 16, so that the real file behind it is aligned: 12 bytes
// give 16, 24 give 32.
constexpr std::size_t kRealOffset = (sizeof(File) + 15) / 16 * 16;
sqlite3_file* File::real() { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + kRealOffset); }
File& F(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
sqlite3_file* R(sqlite3_file* f) { return F(f).real(); }

// Like the other forwarders it hands over R(f), since the real methods expect their own file
// structure and not ours. SQLite owns the memory of both, so nothing is freed here.
int fileClose(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int fileRead(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), b, n, at); }
int fileWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) { return R(f)->pMethods->xWrite(R(f), b, n, at); }
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); }
// The real sync comes first, then the page copies the file to IndexedDB. A failure there is
// returned as a sync error, so SQLite does not take a commit as durable when only the real file
// system has it.
int fileSync(sqlite3_file* f, int flags) {
    int rc = R(f)->pMethods->xSync(R(f), flags);
    if (rc != SQLITE_OK || !F(f).durable) return rc;
    if (int why = persistFile(F(f).path); why != 0) {
        logError(std::string("browser storage: ") + F(f).path + " did not reach IndexedDB (" +
                 (why == 2 ? "timed out" : why == 3 ? "IndexedDB refused it" : "no storage") + ")");
        return SQLITE_IOERR_FSYNC;
    }
    return SQLITE_OK;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
int fileLock(sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); }
int fileUnlock(sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); }
int fileCheckLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int fileDevice(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); }
void fileShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int fileShmUnmap(sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); }
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return R(f)->pMethods->xFetch(R(f), at, n, out); }
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return R(f)->pMethods->xUnfetch(R(f), at, p); }

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 promises
// the shared-memory and fetch methods, which is why vfsOpen turns away a real file with a lower
// version.
const sqlite3_io_methods kMethods = {
    3, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock, fileCheckLock,
    fileControl, fileSectorSize, fileDevice, fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap, fileFetch, fileUnfetch,
};

using V = BrowserStorage::Vfs;

int vfsOpen(sqlite3_vfs* v, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    V& me = V::of(v);
    File& f = F(out);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // open and the version check have passed.
    f.base.pMethods = nullptr;
    int rc = me.real->xOpen(me.real, name, f.real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    if (!f.real()->pMethods || f.real()->pMethods->iVersion < 3) {
        // Not the unix file system this was written against: never pretend to forward what it lacks.
        if (f.real()->pMethods) f.real()->pMethods->xClose(f.real());
        return SQLITE_CANTOPEN;
    }
    f.path = name;
    f.durable = me.below(name);
    f.base.pMethods = &kMethods;
    return SQLITE_OK;
}
// Removes the real file first and then the stored copy. If the real delete fails, its code is
// returned and the copy is left alone; if only forgetting fails, SQLite gets a delete error
// although the real file is gone.
int vfsDelete(sqlite3_vfs* v, const char* name, int syncDir) {
    V& me = V::of(v);
    int rc = me.real->xDelete(me.real, name, syncDir);
    if (rc != SQLITE_OK || !me.below(name)) return rc;
    return forgetFile(name) == 0 ? SQLITE_OK : SQLITE_IOERR_DELETE;
}
// The real VFS goes in as the first argument, here and in the forwarders below, because its
// functions expect their own structure and pAppData.
int vfsAccess(sqlite3_vfs* v, const char* name, int flags, int* out) { return V::of(v).real->xAccess(V::of(v).real, name, flags, out); }
int vfsFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
    return V::of(v).real->xFullPathname(V::of(v).real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs* v, const char* name) { return V::of(v).real->xDlOpen(V::of(v).real, name); }
void vfsDlError(sqlite3_vfs* v, int n, char* out) { V::of(v).real->xDlError(V::of(v).real, n, out); }
void (*vfsDlSym(sqlite3_vfs* v, void* h, const char* sym))(void) { return V::of(v).real->xDlSym(V::of(v).real, h, sym); }
void vfsDlClose(sqlite3_vfs* v, void* h) { V::of(v).real->xDlClose(V::of(v).real, h); }
int vfsRandomness(sqlite3_vfs* v, int n, char* out) { return V::of(v).real->xRandomness(V::of(v).real, n, out); }
int vfsSleep(sqlite3_vfs* v, int us) { return V::of(v).real->xSleep(V::of(v).real, us); }
int vfsCurrentTime(sqlite3_vfs* v, double* out) { return V::of(v).real->xCurrentTime(V::of(v).real, out); }
int vfsLastError(sqlite3_vfs* v, int n, char* out) { return V::of(v).real->xGetLastError(V::of(v).real, n, out); }
int vfsCurrentTime64(sqlite3_vfs* v, sqlite3_int64* out) { return V::of(v).real->xCurrentTimeInt64(V::of(v).real, out); }

} // namespace

// Wraps the current default VFS and makes the wrapper the new default, so databases opened
// afterwards without naming a VFS go through it.
Result<std::unique_ptr<BrowserStorage>> BrowserStorage::install(const std::filesystem::path& folder) {
    auto me = std::make_unique<Vfs>();
    me->real = sqlite3_vfs_find(nullptr);
    if (!me->real || me->real->iVersion < 2) return fail("browser storage: SQLite has no file system to wrap");
    me->folder = folder.lexically_normal().string();
    // Gives "/data/" for both "/data" and "/data/"; an empty folder becomes "/", which every
    // absolute path is below.
    if (me->folder.empty() || me->folder.back() != '/') me->folder += '/';
    sqlite3_vfs& v = me->vfs;
    v.iVersion = 2;
    // SQLite allocates this many bytes per open file: ours up to kRealOffset, then what the real
    // VFS asks for.
    v.szOsFile = int(kRealOffset) + me->real->szOsFile;
    v.mxPathname = me->real->mxPathname;
    v.zName = "pomwick-browser";
    // Stays valid after the move into BrowserStorage: moving a unique_ptr leaves the object it
    // points to in place.
    v.pAppData = me.get();
    v.xOpen = vfsOpen;
    v.xDelete = vfsDelete;
    v.xAccess = vfsAccess;
    v.xFullPathname = vfsFullPathname;
    v.xDlOpen = vfsDlOpen;
    v.xDlError = vfsDlError;
    v.xDlSym = vfsDlSym;
    v.xDlClose = vfsDlClose;
    v.xRandomness = vfsRandomness;
    v.xSleep = vfsSleep;
    v.xCurrentTime = vfsCurrentTime;
    v.xGetLastError = vfsLastError;
    v.xCurrentTimeInt64 = vfsCurrentTime64;
    if (int rc = sqlite3_vfs_register(&v, 1); rc != SQLITE_OK)
        return fail("browser storage: cannot register the file system: ", sqlite3_errstr(rc));
    return std::unique_ptr<BrowserStorage>(new BrowserStorage(std::move(me)));
}

BrowserStorage::BrowserStorage(std::unique_ptr<Vfs> vfs) : m_vfs(std::move(vfs)) {}

BrowserStorage::~BrowserStorage() {
    // Connections opened through the wrapper must be closed by now, as they keep pointers to it.
    // Registering the real VFS again with 1 makes it the default before m_vfs is freed.
    sqlite3_vfs_unregister(&m_vfs->vfs);
    sqlite3_vfs_register(m_vfs->real, 1);
}

bool BrowserStorage::available() {
    // The ternary turns a missing object into 0 as well, so a page without the script reports no
    // storage.
    return MAIN_THREAD_EM_ASM_INT({ return Module.pomwickStorage && Module.pomwickStorage.available() ? 1 : 0; }) != 0;
}

void BrowserStorage::persistFolder() {
    // Waits for the call to return but passes no result back; without pomwickStorage it does
    // nothing.
    MAIN_THREAD_EM_ASM({ if (Module.pomwickStorage) Module.pomwickStorage.persistFolder(); });
}

} // namespace pw
