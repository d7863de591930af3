// The fuzz targets' shared support (see fuzz_support.h).
#include "fuzz/fuzz_support.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "base/clock.h"
#include "base/quit.h"
#include "data/datafiles.h"
#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "render/pictures.h"
#include "render/video.h"
#include "render/view.h"
#include "ui/text.h"

// The wrapped C library routines -------------------------------------------------

extern "C" {
[[noreturn]] void __real_exit(int status);
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);
int __real_open(const char* path, int flags, ...);
int __real_close(int handle);
}

namespace {

std::jmp_buf exitJump;
bool exitArmed = false;  // exit() jumps back to RunGuarded
bool tracking = false;   // blocks and descriptors are recorded

// The blocks and descriptors of the body that are still live. A reader
// holds a few hundred at most; frees mostly take the newest first.
constexpr int kMaxTracked = 1 << 15;
void* liveBlocks[kMaxTracked];
std::size_t liveBlockSizes[kMaxTracked];
int liveBlockCount = 0;
int liveFiles[1024];
int liveFileCount = 0;

void TrackBlock(void* block, std::size_t size) {
    if (block == nullptr) return;
    if (liveBlockCount == kMaxTracked) {
        std::fprintf(stderr, "fuzz: more than %d live blocks\n", kMaxTracked);
        std::abort();
    }
    liveBlockSizes[liveBlockCount] = size;
    liveBlocks[liveBlockCount++] = block;
}

void ForgetBlock(void* block) {
    if (block == nullptr) return;
    for (int i = liveBlockCount - 1; i >= 0; --i) {
        if (liveBlocks[i] == block) {
            --liveBlockCount;
            liveBlocks[i] = liveBlocks[liveBlockCount];
            liveBlockSizes[i] = liveBlockSizes[liveBlockCount];
            return;
        }
    }
}

void ForgetFile(int handle) {
    for (int i = liveFileCount - 1; i >= 0; --i) {
        if (liveFiles[i] == handle) {
            liveFiles[i] = liveFiles[--liveFileCount];
            return;
        }
    }
}

}  // namespace

extern "C" {

void __wrap_exit(int status) {
    if (exitArmed) {
        exitArmed = false;
        std::longjmp(exitJump, 1);
    }
    __real_exit(status);
}

void* __wrap_malloc(std::size_t size) {
    void* block = __real_malloc(size);
    if (tracking) TrackBlock(block, size);
    return block;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
    void* block = __real_calloc(count, size);
    if (tracking) TrackBlock(block, count * size);
    return block;
}

void* __wrap_realloc(void* block, std::size_t size) {
    void* moved = __real_realloc(block, size);
    if (tracking && moved != nullptr) {
        ForgetBlock(block);
        TrackBlock(moved, size);
    }
    return moved;
}

void __wrap_free(void* block) {
    if (tracking) ForgetBlock(block);
    __real_free(block);
}

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    const int handle = __real_open(path, flags, mode);
    if (tracking && handle >= 0 && liveFileCount < 1024) liveFiles[liveFileCount++] = handle;
    return handle;
}

int __wrap_close(int handle) {
    if (tracking) ForgetFile(handle);
    return __real_close(handle);
}

}  // extern "C"

namespace fuzz {

namespace {

std::string stockDirectory;
char scratchDirectory[256];

// The scratch directory goes at exit, with the files the targets wrote.
void RemoveScratchDirectory() {
    if (DIR* directory = opendir(scratchDirectory)) {
        while (const dirent* entry = readdir(directory)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            const std::string path = std::string(scratchDirectory) + "/" + entry->d_name;
            unlink(path.c_str());
        }
        closedir(directory);
    }
    rmdir(scratchDirectory);
}

void QuitOnce() {
    // Quit's shutdown runs once per process; spend it here, where nothing
    // has started, so that every later Quit behaves alike.
    Quit();
}

void Nothing() {}

}  // namespace

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL would take SIGINT and SIGTERM for a quit event of its own, and
    // libFuzzer leaves a handler it finds in place: an interrupted run would
    // go on fuzzing instead of ending with its final statistics.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    UseManualClock(0);

    if (const char* named = std::getenv("BRACKMOOR_FUZZ_DATA"); named != nullptr && named[0] != '\0')
        stockDirectory = named;
    else
        stockDirectory = BRACKMOOR_FUZZ_DATA_DIR;

    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::snprintf(scratchDirectory, sizeof scratchDirectory, "%s/brackmoor-fuzz-XXXXXX", base);
    if (mkdtemp(scratchDirectory) == nullptr || chdir(scratchDirectory) != 0) {
        std::perror("fuzz: scratch directory");
        std::abort();
    }
    std::atexit(RemoveScratchDirectory);

    std::strcpy(dataExtension, "bk6");
    std::strcpy(graphicsExtension, "bk6");
    std::strcpy(audioExtension, "bk6");
    std::snprintf(configFileName, sizeof configFileName, "config.bk6");
    std::snprintf(hintFileName, sizeof hintFileName, "hintep1.bk6");
    for (std::uint8_t& available : episodeAvailable) available = 1;

    // With BRACKMOOR_FUZZ_VERBOSE set, the first Quit of the process prints
    // its message, which is what reproducing one input needs.
    if (std::getenv("BRACKMOOR_FUZZ_VERBOSE") == nullptr) RunGuarded(QuitOnce, Nothing);
}

const std::string& StockFile(const std::string& name) {
    static std::map<std::string, std::string> files;
    auto found = files.find(name);
    if (found != files.end()) return found->second;
    std::string bytes;
    const std::string path = stockDirectory + "/" + name;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
        std::fclose(file);
    } else {
        std::fprintf(stderr, "fuzz: no stock file %s (set BRACKMOOR_FUZZ_DATA)\n", path.c_str());
    }
    return files.emplace(name, std::move(bytes)).first->second;
}

void PutStockFile(const std::string& name) {
    const std::string& bytes = StockFile(name);
    PutFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void PutFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const int handle = __real_open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (handle < 0) {
        std::perror(name.c_str());
        std::abort();
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t put = write(handle, data + written, size - written);
        if (put <= 0) std::abort();
        written += static_cast<std::size_t>(put);
    }
    __real_close(handle);
}

void RemoveFile(const std::string& name) { unlink(name.c_str()); }

bool RunGuarded(void (*body)(), void (*cleanup)()) {
    liveBlockCount = 0;
    liveFileCount = 0;
    tracking = true;
    volatile bool returned = false;
    if (setjmp(exitJump) == 0) {
        exitArmed = true;
        body();
        exitArmed = false;
        returned = true;
    }
    // The cleanup of a module that has half started must not end the
    // program either.
    if (setjmp(exitJump) == 0) {
        exitArmed = true;
        cleanup();
    }
    exitArmed = false;
    tracking = false;
    // A refused file must leave nothing behind once its module has shut
    // down: whatever is still allocated or open is a leak on an error path,
    // reported as a finding (the program itself would lose it on every such
    // refusal that does not end the process).
    if (!returned && (liveBlockCount > 0 || liveFileCount > 0)) {
        std::size_t bytes = 0;
        for (int i = 0; i < liveBlockCount; ++i) bytes += liveBlockSizes[i];
        std::fprintf(stderr, "fuzz: a refused input left %d blocks (%zu bytes) allocated and %d files open\n",
                     liveBlockCount, bytes, liveFileCount);
        for (int i = 0; i < liveBlockCount && i < 16; ++i)
            std::fprintf(stderr, "fuzz:   block of %zu bytes\n", liveBlockSizes[i]);
        std::abort();
    }
    liveBlockCount = 0;
    liveFileCount = 0;
    return returned;
}

std::uint32_t Touch(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += data[i];
    return sum;
}

void StartVideo() {
    static bool started = false;
    if (started) return;
    started = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "fuzz: no video: %s\n", SDL_GetError());
        std::abort();
    }
    fullScreen = false;
    screenWidth = 320;
    screenHeight = 200;
    VL_SetVideoMode();
    BuildTrigTables();
}

void StartStockText(int fontChunk) {
    for (const char* name : {"vgadict.bk6", "vgahead.bk6", "vgagraph.bk6"}) PutStockFile(name);
    StartVideo();
    CA_OpenGraphicsFiles();
    CA_LoadGraphicsChunk(fontChunk);
    US_Start();
}

void StartStockGame(std::initializer_list<int> graphicsChunks) {
    for (const char* name : {"vswap.bk6", "vgadict.bk6", "vgahead.bk6", "vgagraph.bk6", "audiohed.bk6",
                             "audiot.bk6", "hintep1.bk6", "hintep2.bk6", "hintep3.bk6", "hintep4.bk6",
                             "hintep5.bk6", "hintep6.bk6", "maphead.bk6", "gamemaps.bk6"})
        PutStockFile(name);
    StartVideo();
    PM_LoadPageFile();
    CA_OpenDataFiles();
    US_Start();
    for (int chunk : graphicsChunks) CA_LoadGraphicsChunk(chunk);
    VH_BuildLatches();
    InitWallPageTables();
    NewViewSize(19);
}

}  // namespace fuzz
