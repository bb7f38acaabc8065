#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>

namespace pagebell::test {

// Checks a written desktop entry with desktop-file-validate; the test is skipped where the
// tool is not installed.
inline void ExpectValidDesktopEntry(const std::filesystem::path& file) {
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"),
                   {QString::fromStdString(file.string())});
    ASSERT_TRUE(validate.waitForFinished(10000)) << "desktop-file-validate did not finish";
    EXPECT_EQ(validate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(validate.exitCode(), 0) << file << ":\n" << validate.readAll().toStdString();
}

} // namespace pagebell::test
