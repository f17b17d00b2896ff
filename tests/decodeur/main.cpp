#include <QCoreApplication>
#include <gtest/gtest.h>

// The simulated decoder and its test clients share one event loop, turned by the tests while
// they wait.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
