#include <QAccessible>
#include <QComboBox>
#include <QSettings>
#include <QTest>

#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

class ReaderTheme : public FaceFixture {
protected:
    QComboBox* themes() const { return control<QComboBox>("cmbTheme"); }
    // The member picks the item below the one shown, from the keyboard.
    void pickNext() { QTest::keyClick(themes(), Qt::Key_Down); }
    QRgb paperShown(int tab) {
        TPdfControl* v = view(tab);
        return v->grab().toImage().pixel(v->DrawX() + 3, v->DrawY() + 3);
    }
    QString keptInSettings() const {
        return QSettings(QString::fromStdString(preferencesFile()), QSettings::IniFormat)
            .value("halaman/tema")
            .toString();
    }
};

TEST_F(ReaderTheme, TheChosenThemeHoldsForEveryBookAndTheNextRun) {
    const int first = open("1", toolsBookPdf());
    const int second = open("2", toolsBookPdf());
    ASSERT_EQ(face->activeIndex(), second);
    EXPECT_EQ(themes()->currentText(), "Normal");
    EXPECT_EQ(paperShown(second), qRgb(255, 255, 255));

    struct Step {
        const char* name;
        PageTheme theme;
        const char* item;
        const char* kept;
    };
    const Step steps[] = {{"sepia", PageTheme::Sepia, "Sepia", "sepia"},
                          {"night", PageTheme::Night, "Malam", "malam"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        pickNext();
        EXPECT_EQ(themes()->currentText(), s.item);
        EXPECT_EQ(face->theme(), s.theme);
        EXPECT_EQ(keptInSettings(), s.kept);
        const uint32_t paper = pageThemeColours(s.theme).paper | 0xFF000000u;
        for (const int tab : {first, second}) {
            face->PageControl1()->setCurrentIndex(tab);
            EXPECT_EQ(view(tab)->Theme(), s.theme);
            EXPECT_EQ(paperShown(tab), paper) << tab; // drawn anew, in the theme
        }
    }

    // The next run starts at night, and so does a book opened then.
    tasks.finishAll();
    face.reset();
    makeFace();
    EXPECT_EQ(themes()->currentText(), "Malam");
    const int later = open("3", toolsBookPdf());
    EXPECT_EQ(view(later)->Theme(), PageTheme::Night);
}

TEST_F(ReaderTheme, AnUnknownThemeInTheSettingsReadsAsNormal) {
    {
        QSettings settings(QString::fromStdString(preferencesFile()), QSettings::IniFormat);
        settings.setValue("halaman/tema", "ungu");
    }
    tasks.finishAll();
    face.reset();
    makeFace();
    EXPECT_EQ(face->theme(), PageTheme::Normal);
    EXPECT_EQ(themes()->currentText(), "Normal");
}

TEST_F(ReaderTheme, TheChooserIsNamedForAScreenReader) {
    // On Linux a combo box is spoken by the label it is the buddy of.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(themes());
    ASSERT_TRUE(iface);
    const auto labels = iface->relations(QAccessible::Label);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "Tema Halaman");
    EXPECT_EQ(themes()->accessibleName(), "Tema Halaman");
    EXPECT_TRUE(themes()->toolTip().startsWith("Tema Halaman"))
        << themes()->toolTip().toStdString();
    EXPECT_EQ(themes()->count(), 3);
}

// A page the library cannot render in the theme comes in its own colours, and
// the member is told so once for each choice of theme, not at every page.
TEST_F(ReaderTheme, AFallbackIsToldOncePerChoice) {
    const int tab = open("1", toolsBookPdf());
    face->chooseTheme(PageTheme::Night);
    for (int page = 0; page < 3; ++page)
        view(tab)->OnThemeFallback(view(tab)); // as the view raises it after a paint
    EXPECT_TRUE(dialogs.texts().empty()) << "told inside the paint";
    tasks.runPending();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "Tema halaman tidak dapat diterapkan pada halaman ini; "
                                  "halaman ditampilkan dengan warna aslinya.");
    EXPECT_FALSE(dialogs.shown()[0].modal);
    view(tab)->OnThemeFallback(view(tab));
    face->chooseTheme(PageTheme::Sepia);
    view(tab)->OnThemeFallback(view(tab));
    tasks.runPending();
    EXPECT_EQ(dialogs.texts().size(), 2u);
}

} // namespace
} // namespace sumberlaras::testing
