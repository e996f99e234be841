#include "platform/printoutput.h"
#include "platform/safesave.h"
#include <QPdfWriter>
#include <QPrinter>

namespace qs {

namespace {

// Drawn into as into a printer. Qt draws a widget into a printer through an
// image at the printer's resolution and into any other device directly, and
// drawn directly into a PDF the canvases of a window spill out of their
// frames; as a printer, the file holds the page a print to the file through
// QPrinter itself would have held.
class PrinterPdf final : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    int devType() const override { return QInternal::Printer; }
};

} // namespace

// A printer with an output file name prints into that file whatever its
// output format says: Qt's printer engines write PDF there too.
PrintOutput::PrintOutput(QPrinter& printer) : printer_(printer), fileName_(printer.outputFileName()) {}

PrintOutput::~PrintOutput()
{
    pdf_.reset();
    file_.reset();
}

QPaintDevice* PrintOutput::open()
{
    if (fileName_.isEmpty()) return &printer_;
    if (pdf_) return pdf_.get();
    auto file = std::make_unique<SafeSave>(fileName_);
    if (!file->open(QIODevice::WriteOnly)) return nullptr;
    auto pdf = std::make_unique<PrinterPdf>(file.get());
    pdf->setPdfVersion(printer_.pdfVersion());
    pdf->setTitle(printer_.docName());
    pdf->setCreator(printer_.creator());
    pdf->setResolution(printer_.resolution());
    if (!pdf->setPageLayout(printer_.pageLayout())) return nullptr;
    file_ = std::move(file);
    pdf_ = std::move(pdf);
    return pdf_.get();
}

bool PrintOutput::commit()
{
    if (fileName_.isEmpty()) return true;
    if (!file_) return false;
    pdf_.reset();
    const bool whole = file_->commit();
    file_.reset();
    return whole;
}

} // namespace qs
