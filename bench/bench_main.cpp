// SPDX-License-Identifier: MIT
// pomwick_bench's main: Google Benchmark's own, except that a benchmark that could not set up its
// work (SkipWithError) fails the run. Each such benchmark is named again at the end with its
// cause, and the exit status is 1, so neither a person reading a table nor a script parsing the
// JSON can take a benchmark that measured nothing for one that ran.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

template <typename Base>
class FailureCounting final : public Base {
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        for (const auto& r : runs)
            if (r.error_occurred) failures.push_back(r.benchmark_name() + ": " + r.error_message);
        Base::ReportRuns(runs);
    }
    std::vector<std::string> failures;
};

} // namespace

int main(int argc, char** argv) {
    std::string format = "console";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0) format = argv[i] + 19;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<std::string> failures;
    if (format == "json") {
        FailureCounting<benchmark::JSONReporter> reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        failures = reporter.failures;
    } else {
        // Colour only on a terminal, as the library's own main does.
        auto options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                             : benchmark::ConsoleReporter::OO_Tabular;
        FailureCounting<benchmark::ConsoleReporter> reporter(options);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        failures = reporter.failures;
    }
    benchmark::Shutdown();
    if (failures.empty()) return 0;
    std::cerr << failures.size() << " benchmark(s) could not set up their work:\n";
    for (const std::string& f : failures) std::cerr << "  " << f << "\n";
    return 1;
}
