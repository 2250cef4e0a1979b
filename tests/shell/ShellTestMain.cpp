#include <QApplication>
#include <gtest/gtest.h>

#include "bridge/EngineFlags.h"

// The entry of the tests of the whole program: the web engine with the program's own
// flags, one application object, offscreen unless told otherwise.
int main(int argc, char** argv) {
    sumberlaras::bridge::applyEngineFlags();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
