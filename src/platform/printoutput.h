#pragma once
// Where one printout is drawn. A print to a printer goes to the printer as Qt
// prints it. A print to a file is drawn into a PDF on the safe-save device,
// with the printer's page layout and resolution, and replaces the file only
// once every byte of it is on the disk; until then an earlier file of that
// name stays as it was.
//
// QPrinter alone does not do this: in its PDF mode it writes straight into
// the output file and reports no failed write, so on a full disk
// QPainter::end() still says the page was printed while the earlier file is
// left a fragment.
#include <QString>
#include <memory>

class QPaintDevice;
class QPdfWriter;
class QPrinter;

namespace qs {

class SafeSave;

class PrintOutput {
public:
    explicit PrintOutput(QPrinter& printer);
    ~PrintOutput();   // a file not committed is dropped, the earlier one kept
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    // The device to begin painting on, or none when no file can be made
    // beside the printer's output file.
    QPaintDevice* open();
    // Once the painter has ended: false when a print to a file could not be
    // written whole, the earlier file then as it was.
    bool commit();

private:
    QPrinter& printer_;
    QString fileName_;
    std::unique_ptr<SafeSave> file_;
    std::unique_ptr<QPdfWriter> pdf_;   // draws into file_: goes before it
};

} // namespace qs
