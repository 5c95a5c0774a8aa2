#pragma once
// Makes a find combo of the view option panels hold exactly the texts of a
// find list (FindLists), in the list's order: items that are not in the
// list go, missing texts come. Nothing here scales with the list on the
// GUI thread: the texts are compared with the ones shown and converted on
// a pool thread, and only while the combo is shown (a list that came while
// it was hidden is converted when it is shown again); the GUI thread then
// swaps the converted list into the combo's model (a plain list of texts,
// each entry's full text also its Qt::ToolTipRole), and the list it
// replaced is freed on a pool thread. What the user has typed or picked in
// the box stays as it was.
#include "viewer/core/hub/FindLists.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QComboBox;

class CFindComboFeed : public QObject {
    Q_OBJECT
public:
    using Texts = FindLists::Texts;

    // The feed of a combo that outlives it; the feed gives the combo its
    // model.
    explicit CFindComboFeed(QComboBox& combo, QObject* pParent = nullptr);

    // The list the combo is to hold (sorted, each text once); null is an
    // empty list.
    void SetTexts(Texts pTexts);
    // Whether the combo holds the last list given.
    bool IsCurrent() const;
    // The row of the first entry shown that begins with the text, without
    // regard to case; -1 for none or an empty text.
    int RowStartingWith(const QString& strText) const;

signals:
    // The combo holds the last list given (sent after a conversion, also
    // when the list was found unchanged).
    void textsTaken();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    using Converted = std::shared_ptr<std::vector<QString>>; // null: unchanged

    void Convert();
    void OnConverted();

    QComboBox& m_combo;
    Texts m_pWanted;     // the last list given
    Texts m_pShown;      // the list the combo holds
    Texts m_pConverting; // the list a pool thread converts
    QFutureWatcher<Converted> m_watcher;
};
