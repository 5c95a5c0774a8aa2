#pragma once
// Makes a find combo of the view option panels hold exactly the texts of a
// find list (FindLists), in the list's order: items that are not in the
// list go, missing texts come. The texts themselves are built off the GUI
// thread; here the combo's model (a plain list of texts, each entry's full
// text also its Qt::ToolTipRole) takes the new list whole, which stays
// quick for lists of hundreds of thousands of texts. What the user has
// typed or picked in the box stays as it was.
#include <string>
#include <vector>

class QComboBox;

void RefreshFindCombo(QComboBox& combo, const std::vector<std::string>& arrTexts);
