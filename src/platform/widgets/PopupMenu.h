#pragma once

#include <QComboBox>

namespace platform {

// A drop-down list of text rows with optional tags. Unlike QComboBox it can have no
// selected row (-1), also right after the first row is added.
class PopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    int rowCount() const { return count(); }
    void removeAllRows();
    void addRow(const QString& text);
    int lastAddedRowIndex() const { return count() - 1; }
    QString rowValueAt(int row) const { return itemText(row); }
    QVariant rowTagAt(int row) const { return itemData(row); }
    void setRowTagAt(int row, const QVariant& tag) { setItemData(row, tag); }
    int selectedRowIndex() const { return currentIndex(); }
    void setSelectedRowIndex(int row) { setCurrentIndex(row); }

signals:
    // Any change of the selected row, by the user or by code.
    void selectionChanged(int row);
    // The user chose a row by click or key, also the one already selected; never the wheel.
    void rowChosen(int row);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_turningWheel = false;
};

} // namespace platform
