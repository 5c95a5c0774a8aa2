#pragma once
// A built page opened by headless Chromium, as the information window
// shows it: the page and the pinned chart scripts of the build in one
// folder, Chromium in a network namespace of its own (no route out).
#include <QString>
#include <QStringList>

#include <string>

class QTemporaryDir;

// Whether it can run here: root (for the namespace) and /usr/bin/chromium;
// else the reason.
bool CanRunChromium(std::string& strWhy);

// Writes the page as "Information.htm" with the two chart scripts beside
// it into dir; false when a file could not be written.
bool WriteBrowserPage(const QTemporaryDir& dir, const std::string& strPage);

struct ChromiumRun {
    bool bFinished = false;
    int nExitCode = -1;
    QString strOut; // with --dump-dom: the document as Chromium made it
    QString strLog; // its log, console messages included
};
// Runs Chromium on the page written into dir, with arrExtra as further
// switches (--dump-dom, --screenshot=...) and arrEnv as further
// environment entries ("NAME=value").
ChromiumRun RunChromium(const QTemporaryDir& dir, const QStringList& arrExtra, const QStringList& arrEnv = {});

// The console lines of a run's log (each one a script error or message).
QStringList ConsoleLines(const ChromiumRun& run);
