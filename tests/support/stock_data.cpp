#include "support/stock_data.h"

#include <filesystem>
#include <system_error>

ProgramRun RunMkdata(const std::vector<std::string>& args, const std::string& workingDirectory) {
    return RunExecutable(BRACKMOOR_MKDATA_PATH, args, workingDirectory, {}, kMkdataSeconds);
}

namespace {

// The build makes the stock set once, for installing, from the same builder
// (the builder's own tests show that its output is the same bytes on every
// run); a copy of it saves a run of the builder, which under the sanitizers
// takes a good part of a minute. Only a complete set is copied.
bool CopyBuiltStockSet([[maybe_unused]] const std::string& directory) {
#ifdef BRACKMOOR_STOCK_SET_DIR
    namespace fs = std::filesystem;
    static const char* const kFiles[] = {"vswap",   "maphead", "gamemaps", "vgahead", "vgadict",
                                         "vgagraph", "audiohed", "audiot",  "hintep1", "hintep2",
                                         "hintep3", "hintep4", "hintep5",  "hintep6"};
    const fs::path from(BRACKMOOR_STOCK_SET_DIR);
    std::error_code error;
    for (const char* name : kFiles) {
        if (!fs::is_regular_file(from / (std::string(name) + ".bk6"), error)) return false;
    }
    for (const char* name : kFiles) {
        const std::string file = std::string(name) + ".bk6";
        if (!fs::copy_file(from / file, fs::path(directory) / file, fs::copy_options::overwrite_existing, error))
            return false;
    }
    return true;
#else
    return false;
#endif
}

}  // namespace

ProgramRun BuildStockDataSet(const std::string& directory) {
    if (CopyBuiltStockSet(directory)) return {"copied the stock set the build made\n", 0, false};
    return RunMkdata({directory}, directory);
}
