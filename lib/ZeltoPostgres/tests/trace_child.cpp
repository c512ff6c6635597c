// Runs queries on several threads, each on its own connection, so that the
// test can inspect the SQL trace file this process wrote.
// Usage: ZeltoPostgres_trace_child <conninfo> <threads> <queries per thread>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgTrace.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const AnsiString connInfo(argv[1]);
    const int threads = std::atoi(argv[2]), queries = std::atoi(argv[3]);
    std::vector<std::thread> workers;
    bool failed = false;
    for (int t = 0; t < threads; t++)
        workers.emplace_back([&, t] {
            try {
                ZeltoPostgres::PgConnection c;
                c.Connect(connInfo);
                for (int q = 0; q < queries; q++) {
                    const std::string sql = "SELECT " + std::to_string(t) + " AS draad, " +
                                            std::to_string(q) + " AS nummer, '" + std::string(200, 'x') +
                                            "' AS vulling";
                    c.Query(sql);
                }
                c.Close();
            } catch (const Exception& e) {
                std::fprintf(stderr, "%s\n", e.Message.c_str());
                failed = true;
            }
        });
    for (auto& w : workers) w.join();
    std::printf("%s\n", ZeltoPostgres::g_LogFuncPtr ? "trace on" : "trace off");
    return failed ? 1 : 0;
}
