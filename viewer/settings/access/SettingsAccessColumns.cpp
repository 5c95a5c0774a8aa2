/*
 * Lets the user pick the exported columns of four objects, one at a time. Load copies the lists
 * and keep flags out of the settings, SelectObject shows one object's copy, ticking changes that
 * copy, and Apply stores all four, including those not on view. The combo box index is also the
 * index into the objects, copies and flags, and a row's number is its column's position, so
 * neither list may be sorted.
 */
#include "viewer/settings/access/SettingsAccessColumns.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/utils/LookKit.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using namespace settings_kit;

CSettingsAccessColumns::CSettingsAccessColumns(ExportKind kind, QWidget* pParent)
    : CSettingsPage(pParent),
      m_pKeep(nullptr),
      m_kind(kind),
      m_arrObjects(ExportObjects(kind))
{
    const bool bHtml = kind == ExportKind::Html;
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text(bHtml ? "Set the preferred HTML fields that will be used for updating each selected page."
                                  : "Set the preferred SQL fields that will be used for updating each selected table.",
                            this));
    pLayout->addWidget(Text(bHtml ? "Select html page:" : "Select sql table:", this));
    m_pObject = new QComboBox(this);
    m_pObject->setAccessibleName(bHtml ? "Html page" : "Sql table");
    for (const ExportObject& object : m_arrObjects)
        m_pObject->addItem(object.pszName);
    pLayout->addWidget(m_pObject);
    if (!bHtml) {
        m_pKeep = Check("Keep unexist records", this);
        pLayout->addWidget(m_pKeep);
    }
    pLayout->addWidget(Text("Description:", this));
    m_pDescription = Text(m_arrObjects[0].pszDescription, this);
    m_pDescription->setWordWrap(true);
    m_pDescription->setMinimumHeight(34);
    m_pDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDescription->setAccessibleName("Description");
    pLayout->addWidget(m_pDescription);
    pLayout->addWidget(Text(bHtml ? "Select html fields:" : "Select sql fields:", this));
    m_pColumns = new QListWidget(this);
    m_pColumns->setAccessibleName(bHtml ? "Html fields" : "Sql fields");
    // Without mouse tracking itemEntered would come only while a mouse button is held down.
    m_pColumns->setMouseTracking(true);
    m_pColumns->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = m_pColumns->palette();
    palette.setColor(QPalette::Text, look::kText);
    m_pColumns->setPalette(palette);
    pLayout->addWidget(m_pColumns, 1);
    const CheckAllLinks links = AddCheckAllLinks(*pLayout, this, [this](bool bTicked) { CheckAll(bTicked); });
    m_pCheckAll = links.pCheckAll;
    m_pUncheckAll = links.pUncheckAll;

    // Connected after the combo box is filled: adding its first item moves the index from -1 to 0,
    // which would call SelectObject before the column list exists.
    connect(m_pObject, &QComboBox::currentIndexChanged, this, &CSettingsAccessColumns::SelectObject);
    // Moving through the open drop-down only previews the description; the columns change once an
    // object is chosen.
    connect(m_pObject, &QComboBox::highlighted, this,
            [this](int nIndex) { ShowDescription(m_arrObjects[size_t(nIndex)].pszDescription); });
    connect(m_pColumns, &QListWidget::itemEntered, this, [this](QListWidgetItem* pItem) {
        const int nRow = m_pColumns->row(pItem);
        ShowDescription(Object().arrColumns[size_t(nRow)].pszDescription);
        // Hovering over another row drops the selection, so the highlighted row does not disagree
        // with the description shown.
        if (QListWidgetItem* pSelected = m_pColumns->currentItem(); pSelected && pSelected != pItem)
            m_pColumns->clearSelection();
    });
    connect(m_pColumns, &QListWidget::itemChanged, this, &CSettingsAccessColumns::OnColumnChanged);
    if (m_pKeep) {
        // Stored on OK; it does not make Apply available.
        connect(m_pKeep, &QCheckBox::clicked, this,
                [this](bool bTicked) { m_arrKeep[size_t(m_pObject->currentIndex())] = bTicked ? 1 : 0; });
    }
}

void CSettingsAccessColumns::ShowDescription(const QString& strText)
{
    if (m_pDescription->text() != strText)
        m_pDescription->setText(strText);
}

void CSettingsAccessColumns::Load(const CZandrelDoc& doc)
{
    // ExportFieldsOf needs a document it may write to, so it gets a local copy. Its pointers lead
    // into that copy, and the values must be taken out before it goes out of scope.
    CZandrelDoc copy = doc;
    const std::array<ExportFields, 4> arrFields = ExportFieldsOf(copy, m_kind);
    for (size_t i = 0; i < arrFields.size(); ++i) {
        m_arrCopies[i] = *arrFields[i].pColumns;
        m_arrKeep[i] = arrFields[i].pKeep ? *arrFields[i].pKeep : 0;
    }
    // If the index was already 0, setCurrentIndex would send no signal, otherwise it would send
    // one. Blocking it and calling SelectObject directly fills the list exactly once in both
    // cases.
    const QSignalBlocker block(m_pObject);
    m_pObject->setCurrentIndex(0);
    SelectObject(0);
}

void CSettingsAccessColumns::SelectObject(int nIndex)
{
    if (nIndex < 0)
        return;
    const ExportObject& object = m_arrObjects[size_t(nIndex)];
    const std::vector<std::string>& arrCopy = m_arrCopies[size_t(nIndex)];
    // Creating and ticking items fires itemChanged; the flag keeps OnColumnChanged from taking
    // that for an edit and marking the page modified.
    m_bFilling = true;
    m_pColumns->clear();
    for (int k = 0; k < object.nOffered; ++k) {
        auto* pItem = new QListWidgetItem(object.arrColumns[size_t(k)].pszName, m_pColumns);
        pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Only whether the entry is empty counts, not its text. A list of two entries, the second
        // empty, ticks row 0 and leaves row 1 and all later rows unticked.
        const bool bTicked = size_t(k) < arrCopy.size() && !arrCopy[size_t(k)].empty();
        pItem->setCheckState(bTicked ? Qt::Checked : Qt::Unchecked);
    }
    m_bFilling = false;
    ShowDescription(object.pszDescription);
    if (m_pKeep)
        m_pKeep->setChecked(m_arrKeep[size_t(nIndex)] != 0);
}

void CSettingsAccessColumns::OnColumnChanged(QListWidgetItem* pItem)
{
    if (m_bFilling)
        return;
    std::vector<std::string>& arrCopy = Copy();
    const size_t k = size_t(m_pColumns->row(pItem));
    // Grows a list too short for this row. With 5 entries, 12 offered columns and a tick in row 7,
    // it becomes 12 long with empty entries in between; a list that already reaches the row keeps
    // its length.
    if (arrCopy.size() <= k)
        arrCopy.resize(size_t(Object().nOffered));
    arrCopy[k] = pItem->checkState() == Qt::Checked ? pItem->text().toStdString() : std::string();
    SetModified();
}

void CSettingsAccessColumns::CheckAll(bool bTicked)
{
    std::vector<std::string>& arrCopy = Copy();
    // Taking the larger size keeps entries beyond the offered columns, which the loop below does
    // not touch.
    arrCopy.resize(std::max(arrCopy.size(), size_t(Object().nOffered)));
    m_bFilling = true;
    for (int k = 0; k < m_pColumns->count(); ++k) {
        QListWidgetItem* pItem = m_pColumns->item(k);
        pItem->setCheckState(bTicked ? Qt::Checked : Qt::Unchecked);
        // Written here directly, because OnColumnChanged returns early while m_bFilling is set.
        // The page is then marked modified once and not per row.
        arrCopy[size_t(k)] = bTicked ? pItem->text().toStdString() : std::string();
    }
    m_bFilling = false;
    SetModified();
}

void CSettingsAccessColumns::Apply(CZandrelDoc& doc)
{
    const std::array<ExportFields, 4> arrFields = ExportFieldsOf(doc, m_kind);
    for (size_t i = 0; i < arrFields.size(); ++i) {
        std::vector<std::string> arrCopy = m_arrCopies[i];
        // An empty list stays empty and is not padded, so it remains distinct from a list whose
        // columns are all unticked. A list of 3 with 10 offered columns is stored as 10, the last
        // seven empty.
        if (!arrCopy.empty())
            arrCopy.resize(std::max(arrCopy.size(), size_t(m_arrObjects[i].nOffered)));
        *arrFields[i].pColumns = std::move(arrCopy);
        // The pointer is null for an object without a keep flag, as in the HTML export.
        if (arrFields[i].pKeep)
            *arrFields[i].pKeep = m_arrKeep[i];
    }
}
