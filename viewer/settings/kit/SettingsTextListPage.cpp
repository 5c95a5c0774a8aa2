/*
 * Edits one list of strings in the settings, chosen by the member pointer in the page's spec. Load
 * copies the field into the list widget, Add and Remove change only the widget and mark the page
 * modified, and Apply writes the widget back. Until Apply the rows are the only place that holds
 * the edits.
 */
#include "viewer/settings/kit/SettingsTextListPage.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsListKit.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

using namespace settings_kit;
using namespace settings_list;

CSettingsTextListPage::CSettingsTextListPage(const SettingsContext& context, const TextListSpec& spec, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context),
      m_spec(spec)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text(spec.pszDescription, this));
    auto* pInputGroup = new QGroupBox(spec.pszInputGroup, this);
    auto* pInputRow = new QHBoxLayout(pInputGroup);
    m_pInputLayout = new QVBoxLayout;
    pInputRow->addLayout(m_pInputLayout, 1);
    m_btnAdd = new QPushButton("Add", pInputGroup);
    m_btnAdd->setEnabled(false);
    pInputRow->addWidget(m_btnAdd, 0, Qt::AlignBottom);
    pLayout->addWidget(pInputGroup);
    // A spec without an input line gets no edit, so the input methods below test m_pEdit before
    // using it.
    if (spec.pszInputLine) {
        m_pInputLayout->addWidget(Text(spec.pszInputLine, pInputGroup));
        m_pEdit = new QLineEdit(pInputGroup);
        m_pEdit->setAccessibleName(spec.pszInputLine);
        if (spec.bMacPattern) {
            m_pEdit->setMaxLength(12);
            // Accepts 0 to 12 characters so that the user can type step by step; InputReady
            // demands the full 12. "00A0C9******" enables Add, "00A0C9*" does not.
            m_pEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f*]{0,12}"), m_pEdit));
        }
        m_pInputLayout->addWidget(m_pEdit);
        connect(m_pEdit, &QLineEdit::textChanged, this, &CSettingsTextListPage::UpdateAdd);
        connect(m_pEdit, &QLineEdit::returnPressed, this, &CSettingsTextListPage::Add);
    }
    if (spec.pszHint)
        m_pInputLayout->addWidget(Text(spec.pszHint, pInputGroup));
    auto* pListGroup = new QGroupBox(spec.pszListGroup, this);
    auto* pListLayout = new QVBoxLayout(pListGroup);
    m_pList = NewList({QString()}, 290, spec.bFullRow, pListGroup);
    m_pList->setAccessibleName(spec.pszListGroup);
    pListLayout->addWidget(m_pList);
    m_pRemove = PageLink(spec.pszRemove, pListGroup);
    pListLayout->addWidget(m_pRemove, 0, Qt::AlignLeft);
    pLayout->addWidget(pListGroup, 1);
    connect(m_btnAdd, &QPushButton::clicked, this, &CSettingsTextListPage::Add);
    connect(m_pRemove, &QPushButton::clicked, this, &CSettingsTextListPage::Remove);
}

QString CSettingsTextListPage::InputText() const
{
    if (!m_pEdit)
        return {};
    // MAC patterns are taken in upper case, so "00a0c9******" is added as "00A0C9******".
    return m_spec.bMacPattern ? m_pEdit->text().toUpper() : m_pEdit->text();
}

bool CSettingsTextListPage::InputReady() const
{
    if (!m_pEdit)
        return false;
    return m_spec.bMacPattern ? m_pEdit->text().size() == 12 : !m_pEdit->text().isEmpty();
}

void CSettingsTextListPage::ClearInput()
{
    if (m_pEdit)
        m_pEdit->clear();
}

void CSettingsTextListPage::UpdateAdd()
{
    m_btnAdd->setEnabled(InputReady());
}

bool CSettingsTextListPage::Add()
{
    // Enter in the edit calls this even while the button is disabled, so readiness is tested
    // again.
    if (!InputReady())
        return false;
    const std::optional<QString> strText = AcceptedEntryText(m_context, InputText(), "", m_spec.nMaxLength);
    // A refused entry stays in the input, where the user can correct it; so does a duplicate.
    if (!strText)
        return false;
    // Compares the accepted text, the same one that is appended, not the text as typed.
    if (FindRow(*m_pList, *strText) >= 0) {
        m_context.fnMessage(QMessageBox::Information, IDS_ITEM_EXISTS);
        return false;
    }
    AppendRow(*m_pList, {*strText});
    ClearInput();
    m_btnAdd->setEnabled(false);
    SetModified();
    return true;
}

void CSettingsTextListPage::Remove()
{
    // Without a removed row the page stays as it was.
    if (RemoveSelectedRow(*m_pList))
        SetModified();
}

QStringList CSettingsTextListPage::Rows() const
{
    return RowTexts(*m_pList, {});
}

void CSettingsTextListPage::Load(const CZandrelDoc& doc)
{
    m_pList->clear();
    // Rows are appended directly and not through Add, so loading runs no entry checks and leaves
    // the page unmodified.
    for (const std::string& strEntry : doc.*m_spec.pField)
        AppendRow(*m_pList, {QString::fromStdString(strEntry)});
}

void CSettingsTextListPage::Apply(CZandrelDoc& doc)
{
    std::vector<std::string>& arrField = doc.*m_spec.pField;
    // The field is replaced as a whole, in row order; an empty list leaves it empty. Text goes
    // through UTF-8 in both directions, matching Load.
    arrField.clear();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        arrField.push_back(m_pList->topLevelItem(i)->text(0).toStdString());
}
