#pragma once

// The main function of the benchmarks of windows: offscreen unless another platform is asked
// for, a QApplication around the benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>

inline int lancer_benchmarks_fenetres(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
