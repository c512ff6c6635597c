// The SQL trace file, switched on by its folder as the package loads: each
// case runs a program of its own with the data root in a temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "testsupport/PgTestDb.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct ChildRun {
    int status;
    std::string output;
};

// Runs the trace child with the given data root, which holds the drive folders.
ChildRun RunChild(const std::string& dataRoot, const std::string& connInfo, int threads, int queries) {
    // Built next to this test program.
    const std::string child =
        (fs::read_symlink("/proc/self/exe").parent_path() / "ZeltoPostgres_trace_child").string();
    const std::string cmd = "ORVANE_DATA='" + dataRoot + "' '" + child + "' '" + connInfo + "' " +
                            std::to_string(threads) + " " + std::to_string(queries) + " 2>&1";
    ChildRun run{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) run.output += buf;
    run.status = pclose(p);
    return run;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PgTraceFile, NothingIsWrittenWithoutTheFolder) {
    zttest::PgTestDb db;
    zttest::TempDir root;
    fs::create_directories(root / "drive_c");
    ChildRun run = RunChild(root.Path(), db.ConnInfo(), 2, 3);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "trace off\n");
    EXPECT_TRUE(fs::is_empty(root / "drive_c"));
}

TEST(PgTraceFile, WholeLinesFromSeveralThreadsInAFileEmptiedAtLoad) {
    zttest::PgTestDb db;
    zttest::TempDir root;
    // Another letter case than the program's path: the mapping finds it all the same.
    const fs::path folder = fs::path(root.Path()) / "drive_c" / "PostgreSQL_Log";
    fs::create_directories(folder);
    const fs::path file = folder / "log_ZeltoPostgres_trace_child.log";
    std::ofstream(file) << "the previous run\n";

    const int threads = 6, queries = 40;
    ChildRun run = RunChild(root.Path(), db.ConnInfo(), threads, queries);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "trace on\n");

    const std::string text = ReadFile(file);
    EXPECT_EQ(text.find("the previous run"), std::string::npos);
    const std::regex statement("\\[([0-9a-f]{8})\\]\\d\\d:\\d\\d:\\d\\d\\.\\d{3} .*/" + db.Name() + "> (.*)");
    const std::regex elapsed("\\[([0-9a-f]{8})\\] verstreken: \\d+");
    const std::regex close(
        "\\[([0-9a-f]{8})\\]\\d\\d:\\d\\d:\\d\\d\\.\\d{3} .*/.*> CLOSE connecties was (nog|NIET) open");
    std::istringstream lines(text);
    std::string line;
    int empty = 0, queriesSeen = 0, elapsedSeen = 0, closes = 0;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            empty++;
        } else if (std::regex_match(line, m, statement) && m[2].str().rfind("SELECT ", 0) == 0) {
            // A statement line from one thread never carries text of another.
            EXPECT_TRUE(std::regex_match(
                m[2].str(), std::regex("SELECT \\d+ AS draad, \\d+ AS nummer, 'x{200}' AS vulling")))
                << line;
            queriesSeen++;
        } else if (std::regex_match(line, elapsed)) {
            elapsedSeen++;
        } else if (std::regex_match(line, close)) {
            closes++;
        } else {
            ADD_FAILURE() << "not a whole trace line: [" << line << "]";
        }
    }
    EXPECT_EQ(queriesSeen, threads * queries);
    // Each query and each connect writes an elapsed line; each close and each
    // connect's leading close a statement line.
    EXPECT_EQ(elapsedSeen, threads * queries + threads);
    EXPECT_EQ(closes, threads * 2 + threads);
    EXPECT_EQ(empty, queriesSeen + closes);
}
