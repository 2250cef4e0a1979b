#pragma once

#include <QByteArray>

#include "standin/Catalogue.h"
#include "standin/Media.h"

namespace sumberlaras::testing {

// A book of the stand-in service's catalogue, as the service hands it out.
inline QByteArray standinBookPdf(int id) {
    for (const standin::Book& book : standin::demoCatalogue().books)
        if (book.id == id) {
            const std::string pdf = standin::bookDocument(book);
            return QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size()));
        }
    return {};
}

} // namespace sumberlaras::testing
