#include <QApplication>
#include <gtest/gtest.h>

// Window tests run the real widgets (offscreen under CTest) in one application object.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
