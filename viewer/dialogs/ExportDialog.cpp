#include "viewer/dialogs/ExportDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <cstring>

bool AskExportFile(QWidget* pParent, QString& strPath, QString& strChosenFilter)
{
    // In the user's home folder: not the folder the viewer was started in.
    QFileDialog dialog(pParent, QString(), QDir::homePath(),
                       "CSV (Comma delimited) (*.csv);;Text (Tab delimited) (*.txt)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("csv");
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false); // ask before replacing a file
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    strPath = dialog.selectedFiles().front();
    strChosenFilter = dialog.selectedNameFilter();
    return true;
}

QString ExportFailureText(const QString& strPath, int nError)
{
    if (nError == 0)
        return {};
    return "Zandrel failed exporting to \"" + strPath + "\": " + QString::fromLocal8Bit(std::strerror(nError)) + ".";
}

void ReportExportResult(QWidget* pParent, const QString& strPath, int nError)
{
    if (nError != 0)
        QMessageBox::warning(pParent, "Zandrel", ExportFailureText(strPath, nError));
}
