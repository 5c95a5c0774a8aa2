#pragma once
// The Save As dialog of the report and information windows' Export:
// "CSV (Comma delimited)" or "Text (Tab delimited)", ".csv" by default,
// asking before a file is replaced.
#include <QString>

class QWidget;

// False when the user cancels; else the chosen path and filter.
bool AskExportFile(QWidget* pParent, QString& strPath, QString& strChosenFilter);
