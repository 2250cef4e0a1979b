// What a screen reader finds in the main window with a book open.
#include <QAccessible>
#include <QWebEngineView>

#include "tests/shell/ReaderFixture.h"

using namespace sumberlaras;
using namespace sumberlaras::testing;

namespace {

using ReaderAccessibility = ReaderFixture;

// One control as a screen reader presents it: its spoken name, role and check state, captured
// during the walk.
struct Spoken {
    QString name;
    QAccessible::Role role;
    bool checkable;
    bool checked;
};

// Only these roles are recorded as controls. Nodes with other roles are still walked for their
// children.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// A combo box's own name on Linux is the item it shows; a screen reader
// speaks the label it is the buddy of.
QString spokenName(QAccessibleInterface* iface) {
    // relations(Label) yields pairs of the related interface and the relation. The first label's
    // name is spoken, and a combo box with no label falls back to its own name.
    if (iface->role() == QAccessible::ComboBox) {
        const auto labels = iface->relations(QAccessible::Label);
        if (!labels.isEmpty())
            return labels.front().first->text(QAccessible::Name);
    }
    return iface->text(QAccessible::Name);
}

// Every control under `iface`, the web pages' own trees left out.
void walk(QAccessibleInterface* iface, std::vector<Spoken>& out) {
    // The walk stops at a null child and at a web view, so the HTML pages' trees are not checked.
    if (!iface || qobject_cast<QWebEngineView*>(iface->object()))
        return;
    // An invisible node is skipped together with its whole subtree, so the controls of hidden
    // faces are not required to have names.
    if (iface->state().invisible)
        return;
    if (isControl(iface->role()))
        out.push_back({spokenName(iface), iface->role(), bool(iface->state().checkable),
                       bool(iface->state().checked)});
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), out);
}

// True if any UTF-16 unit lies in the Unicode Private Use Area, U+E000 to U+F8FF, the range icon
// fonts use for glyphs. A name made of such a unit gives a screen reader nothing to speak.
bool privateUse(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            return true;
    return false;
}

TEST_F(ReaderAccessibility, EveryControlHasANameAndNoneIsAGlyph) {
    signedIn();
    ASSERT_TRUE(openFromDetail(kLongBook));
    const QString title = QString::fromStdString(reader().readDict.at(kLongBook).judul);
    // The erase mode is turned on before the walk so that its checked state can be asserted below.
    control<QToolButton>("btnAnnotDelete")->click();

    std::vector<Spoken> controls;
    // Starts at the main window's own accessible interface and descends through every visible
    // node.
    walk(QAccessible::queryAccessibleInterface(main.get()), controls);
    ASSERT_FALSE(controls.empty());
    for (const Spoken& c : controls) {
        // Every recorded control must have a non-blank spoken name. The role is printed to
        // identify the control that fails.
        EXPECT_FALSE(c.name.trimmed().isEmpty()) << "a control of role " << c.role;
        EXPECT_FALSE(privateUse(c.name)) << c.name.toStdString();
    }
    // Returns the first control whose spoken name equals name exactly, or null.
    auto find = [&](const QString& name) -> const Spoken* {
        for (const Spoken& c : controls)
            if (c.name == name)
                return &c;
        return nullptr;
    };
    const char* names[] = {"Daftar Buku",
                           "Reader Buku",
                           "Bantuan",
                           "Tentang Aplikasi",
                           "Ke Halaman Sebelumnya",
                           "Ke Halaman Selanjutnya",
                           "Navigasi Halaman",
                           "Ubah Perbesaran Halaman",
                           "Tema Halaman",
                           "Otomatis",
                           "Tampilkan Anotasi",
                           "Aktifkan Pemilihan Teks",
                           "Tutup Buku Dan Kembalikan Ke Rak",
                           "Info Buku dan Daftar Pustaka",
                           "Aktifkan Mode Highlight",
                           "Aktifkan Anotasi Kotak",
                           "Aktifkan Anotasi Pulpen",
                           "Aktifkan Anotasi Komentar",
                           "Hapus Anotasi Yang Telah Dibuat ( Dobel Klik Pada Anotasi)",
                           "Setting Warna Anotasi",
                           "Lakukan Pencarian Kata",
                           "Pencarian Sebelumnya",
                           "Pencarian Berikutnya"};
    // Each expected name must be spoken by some visible control. Combo boxes match through their
    // buddy label's text.
    for (const char* name : names)
        EXPECT_TRUE(find(QString::fromUtf8(name))) << name;
    // The tab is found by both role PageTab and the title from readDict, so a button with the same
    // text would not satisfy it.
    const Spoken* tab = nullptr;
    for (const Spoken& c : controls)
        if (c.role == QAccessible::PageTab && c.name == title)
            tab = &c;
    EXPECT_TRUE(tab) << "the book's tab speaks its title";
    // The view's name reads "Halaman 1 dari N — title". Only its start and end are checked,
    // because N depends on the book.
    EXPECT_TRUE(view(0)->accessibleName().startsWith(QStringLiteral("Halaman 1 dari ")) &&
                view(0)->accessibleName().endsWith(QStringLiteral(" \u2014 ") + title))
        << view(0)->accessibleName().toStdString();

    const Spoken* erase =
        find(QStringLiteral("Hapus Anotasi Yang Telah Dibuat ( Dobel Klik Pada Anotasi)"));
    ASSERT_TRUE(erase);
    // Clicking btnAnnotDelete earlier turned erase on, so it must be checkable and checked. The
    // pen, never clicked, stays unchecked.
    EXPECT_TRUE(erase->checkable);
    EXPECT_TRUE(erase->checked) << "a mode that is on is spoken as checked";
    const Spoken* pen = find(QStringLiteral("Aktifkan Anotasi Pulpen"));
    ASSERT_TRUE(pen);
    EXPECT_FALSE(pen->checked);
}

} // namespace
