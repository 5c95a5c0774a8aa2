#pragma once
// Makes a find combo of the view option panels hold exactly the texts of a
// find list (FindLists): items that are not in the list (one typed in by
// hand included) go, missing texts are added; the combo's own sorting
// places them. The texts themselves are built off the GUI thread.
#include <string>
#include <vector>

class QComboBox;

void RefreshFindCombo(QComboBox& combo, const std::vector<std::string>& arrTexts);
