#pragma once
// A page that edits a list of networks (address "/" mask): an address and
// a mask input, "Add", the list and "Remove network". An address already
// listed (case ignored) is refused with 20031; a page with a mask rule
// refuses a mask of fewer one bits than its minimum, or of none, with
// 20032. OK writes the rows top to bottom. The members of this kind are
// rows of the table in SettingsListMembers.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

class CIpAddressEdit;
class CLinkLabel;

struct NetworkListSpec {
    const char* pszCaption;
    const char* pszDescription;
    std::vector<std::string> CZandrelDoc::*pField;
    int nMinMaskBits; // 0: no mask rule
};

class CSettingsNetworkListPage : public CSettingsPage {
    Q_OBJECT
public:
    CSettingsNetworkListPage(const SettingsContext& context, const NetworkListSpec& spec, QWidget* pParent = nullptr);

    QString Caption() const override { return m_spec.pszCaption; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    // "Add": true when the row was appended.
    bool Add();
    void Remove();
    // Whether a mask passes the page's rule.
    static bool MaskPasses(const QString& strMask, int nMinBits);

    CIpAddressEdit* m_pAddress; // 1059
    CIpAddressEdit* m_pMask;    // 1060
    QPushButton* m_btnAdd;      // 1040
    QTreeWidget* m_pList;       // 1039
    CLinkLabel* m_pRemove;      // 1042

private:
    void UpdateAdd();

    const SettingsContext& m_context;
    const NetworkListSpec& m_spec;
};
