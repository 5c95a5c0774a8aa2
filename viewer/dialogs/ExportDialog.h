#pragma once
// The Save As dialog of the report and information windows' Export:
// "CSV (Comma delimited)" or "Text (Tab delimited)", ".csv" by default,
// asking before a file is replaced, opened in the user's home folder.
#include <QString>

class QWidget;

// False when the user cancels; else the chosen path and filter.
bool AskExportFile(QWidget* pParent, QString& strPath, QString& strChosenFilter);

// The message of an export that could not be written (nError an errno
// value); empty for 0.
QString ExportFailureText(const QString& strPath, int nError);
// Shows that message in a warning box owned by pParent; nothing for 0.
void ReportExportResult(QWidget* pParent, const QString& strPath, int nError);
