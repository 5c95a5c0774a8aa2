#pragma once
// "Set Filters": the alert filter of one destination as rows of a type and
// a pattern ("*" is the wild card). OK writes the rows, in order, into the
// page's filters map under the destination, or takes the destination out
// when there is no row; Cancel leaves the map as it was. A pattern holding
// ";" or "|" is refused: it would split the stored entry.
#include "viewer/settings/kit/FiltersDlg.h"
#include "viewer/settings/kit/SettingsContext.h"

#include <QComboBox>
#include <QLineEdit>

#include <string>

class CAlertFiltersDlg : public CFiltersDlg {
    Q_OBJECT
public:
    CAlertFiltersDlg(std::string strKey, DestinationMap& mapFilters, const SettingsContext& context,
                     QWidget* pParent = nullptr);

    void accept() override;

    QComboBox* m_pType;  // 1058
    QLineEdit* m_pValue; // 1035

private:
    void UpdateAdd();

    const SettingsContext& m_context;
};
