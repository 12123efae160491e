// Status pictures in the two grids, drawn after the grid drew the cell.
#include <QPainter>

#include "platform/ui/DataSet.h"
#include "platform/ui/ImageList.h"
#include "updater/MainWindow.h"

namespace updater {

void TFRMFTP::DrawStatusPicture(QPainter& canvas, const QRect& rect, bool yes) {
    // The fill covers what the grid has already drawn in the cell. Picture 0 is the base for both
    // answers, and picture 1 goes over it at the same spot for yes.
    canvas.fillRect(rect, canvas.brush());
    ImageDbGrid->Draw(canvas, rect.left() + 1, rect.top() + 1, 0);
    if (yes)
        ImageDbGrid->Draw(canvas, rect.left() + 1, rect.top() + 1, 1);
}

void TFRMFTP::DBGrid1DrawColumnCell(QPainter& canvas, const QRect& rect, int dataCol,
                                    const ui::TColumn&) {
    if (dataCol != 5)
        return;
    // Differing sizes leave the cell without a picture. With 500 and 500, BAIXADO decides: SIM
    // adds picture 1, anything else shows picture 0 alone.
    if (CDS->FieldByName("TAMANHO").AsString() != CDS->FieldByName("TAMANHO_DISCO").AsString())
        return;
    DrawStatusPicture(canvas, rect, CDS->FieldByName("BAIXADO").AsString() == Sim);
}

void TFRMFTP::DBGrid2DrawColumnCell(QPainter& canvas, const QRect& rect, int dataCol,
                                    const ui::TColumn&) {
    // The numbers follow the AddColumn order in CreateComponents; other columns keep the grid's
    // own drawing.
    const char* field = dataCol == 0   ? "Conectou"
                        : dataCol == 5 ? "Ping"
                        : dataCol == 6 ? "Atualizado"
                                       : nullptr;
    if (!field)
        return;
    DrawStatusPicture(canvas, rect, ClientDataSet1->FieldByName(field).AsString() == Sim);
}

}  // namespace updater
