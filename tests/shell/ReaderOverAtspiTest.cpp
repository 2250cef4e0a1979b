// The signed-in program with the tagged book open, driven as a screen reader
// drives it: reader_over_atspi.py starts this test under its own X server and
// accessibility bus, and the test runs the script's probe against itself.
#include <QProcess>

#include <cstdlib>

#include "tests/shell/ReaderFixture.h"
#include "tests/support/SpinUntil.h"

using namespace sumberlaras;
using namespace sumberlaras::testing;

namespace {

using ReaderOverAtspi = ReaderFixture;

TEST_F(ReaderOverAtspi, ModesPagesCaretAndHeadingsThroughTheBus) {
    const char* script = std::getenv("ATSPI_PROBE");
    if (!script)
        GTEST_SKIP() << "started by reader_over_atspi.py, with an X server and a bus of its own";
    signedIn();
    ASSERT_TRUE(openFromDetail("129"));
    main->activateWindow();
    view(0)->setFocus();

    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral("/usr/bin/python3"),
                {QString::fromLocal8Bit(script), QStringLiteral("--probe"),
                 QCoreApplication::applicationName()});
    ASSERT_TRUE(probe.waitForStarted());
    // The bus asks this process while it waits: the event loop must run.
    ASSERT_TRUE(spinUntil([&] { return probe.state() == QProcess::NotRunning; },
                          std::chrono::seconds(120)));
    const QByteArray said = probe.readAll();
    std::fputs(said.constData(), stdout);
    EXPECT_EQ(probe.exitCode(), 0) << said.toStdString();

    // The script's last toggle was the text selection: the mode is the face's.
    const auto& state = reader().readerState.begin()->second;
    EXPECT_TRUE(state.CurrentTextSelectState);
    EXPECT_FALSE(state.CurrentRectAnnotState || state.CurrentPenAnnotState ||
                 state.CurrentHighlightAnnotState || state.CurrentTextAnnotState ||
                 state.CurrentAnnotDeleteState);
    EXPECT_EQ(view(0)->PageIndex(), 1) << "Shift+H went back to \"Bab 1\"";
}

} // namespace
