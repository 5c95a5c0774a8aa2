// Export's Save As dialog opens in the user's home folder, whatever folder
// the viewer was started in.
#include "viewer/dialogs/ExportDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Sets HOME and the current folder to two different temporary folders, so the folder the dialog
// opens in shows which one it took. A timer reads that folder and cancels the dialog.
TEST(ExportDialog, SaveAsOpensInTheHomeFolder)
{
    QTemporaryDir home;
    QTemporaryDir work;
    ASSERT_TRUE(home.isValid() && work.isValid());
    const char* pszHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned; afterwards pszHome only tells
    // whether HOME was set at all.
    const std::string strOldHome = pszHome ? pszHome : "";
    const QString strOldWork = QDir::currentPath();
    ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    QDir::setCurrent(work.path());

    // The dialog as it opens, then cancelled.
    QString strOpened;
    // AskExportFile returns only once its modal dialog is closed, so the probe runs from the event
    // loop, every 20 ms until the dialog is up.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (pDialog == nullptr)
            return;
        strOpened = pDialog->directory().absolutePath();
        pDialog->reject();
    });
    probe.start(20);
    QString strPath, strFilter;
    const bool bChosen = AskExportFile(nullptr, strPath, strFilter);
    probe.stop();

    QDir::setCurrent(strOldWork);
    if (pszHome)
        ::setenv("HOME", strOldHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_FALSE(bChosen);
    EXPECT_EQ(QDir(strOpened).canonicalPath(), QDir(home.path()).canonicalPath());
}
