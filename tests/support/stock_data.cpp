#include "support/stock_data.h"

ProgramRun RunMkdata(const std::vector<std::string>& args, const std::string& workingDirectory) {
    return RunExecutable(BRACKMOOR_MKDATA_PATH, args, workingDirectory, {}, kMkdataSeconds);
}

ProgramRun BuildStockDataSet(const std::string& directory) { return RunMkdata({directory}, directory); }
