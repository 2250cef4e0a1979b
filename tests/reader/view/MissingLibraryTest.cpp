/*
 * Points the PDFium loader at an empty folder and checks that building a TPdfControl throws
 * EPdfError naming the library path in that folder. It then points the loader at the application's
 * x86 folder and expects a view to build.
 */
#include "reader/engine/PdfiumLibrary.h"
#include "reader/view/PdfControl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace sumberlaras {
namespace {

TEST(MissingLibrary, FirstPageViewFailsNamingTheLibrary) {
    QTemporaryDir empty;
    const std::string folder = empty.path().toStdString();
    pdfium::setLibraryFolder(folder);
    try {
        TPdfControl view;
        ADD_FAILURE() << "created without PDFium";
    } catch (const EPdfError& e) {
        EXPECT_NE(std::string(e.what()).find(folder + "/libpdfium.so"), std::string::npos)
            << e.what();
    }
    // Once the library is where it belongs, the next view works.
    pdfium::setLibraryFolder(QCoreApplication::applicationDirPath().toStdString() + "/x86");
    EXPECT_NO_THROW(TPdfControl());
}

} // namespace
} // namespace sumberlaras
