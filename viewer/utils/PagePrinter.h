#pragma once
// Printing a built page from memory: no file is written for it.
#include <QString>

#include <string>

class QPrinter;
class QWidget;

// Lays the page out and prints it on the printer.
void PrintPage(const std::string& strHtml, QPrinter& printer);

// Asks the user for a printer (a print dialog owned by pParent) and prints
// the page there; false when the user cancels.
bool PrintPageWithDialog(const std::string& strHtml, QWidget* pParent);

// Prints the page into a PDF file; false when it cannot be written.
bool PrintPageToPdf(const std::string& strHtml, const QString& strPdfPath);
