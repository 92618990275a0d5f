// The run's report: every kind of message goes through one call, which logs, counts and shows it.

#include "run/ExportRunState.h"

#include "support/DebugCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vx {
namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ExportRunState, EveryKindOfMessageGoesItsWayAndTheConversionMessagesAreCounted)
{
    vxtest::TempDir dir;
    const std::string logPath = dir.File("run.log");
    ExportRunState run;
    ASSERT_TRUE(run.log.CreateNew(logPath.c_str(), true));
    vxtest::DebugCapture debug;

    run.WriteLogLine("plain\nline");
    run.Report(MessageKind::Information, "a");
    run.Report(MessageKind::Warning, "b");
    run.Report(MessageKind::Warning, "c");
    run.Report(MessageKind::Error, "d");
    run.Report(MessageKind::DebugOutput, "for developers\r\n");
    // Without a host there is nobody to show a box to.
    run.Report(MessageKind::MessageBox, "shown to nobody", "Caption");
    run.log.Close();

    EXPECT_EQ(
        ReadFile(logPath), "plain\\nline\r\nInformation: a\r\nWarning: b\r\nWarning: c\r\nError: d\r\n");
    EXPECT_EQ(debug.Text(), "for developers\r\n");
    EXPECT_EQ(run.messageCounts.information, 1);
    EXPECT_EQ(run.messageCounts.warnings, 2);
    EXPECT_EQ(run.messageCounts.errors, 1);
}

TEST(ExportRunState, MessagesAreCountedWithoutALog)
{
    ExportRunState run;
    run.Report(MessageKind::Warning, "no log open");
    EXPECT_EQ(run.messageCounts.warnings, 1);
}

} // namespace
} // namespace vx
