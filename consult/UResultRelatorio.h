#pragma once

#include "app/ConectaReitoria.h"
#include "app/ChildWindow.h"
#include "fb/Database.h"
#include "print/Listagem.h"
#include "print/Preview.h"

#include <functional>

class QPushButton;

namespace fb {
class Query;
}

namespace consult {

// "Resultados Avaliação Relatórios de Bolsistas": prints the results of
// the assessments of the holders' reports that concern the user, while the
// university shows them.
class TFResultRelatorio : public app::ChildWindow {
    Q_OBJECT

public:
    explicit TFResultRelatorio(QWidget *parent = nullptr);
    ~TFResultRelatorio() override;

    QPushButton *BitBtn1 = nullptr; // "Conectar e Visualizar Resultado"
    QPushButton *BtFechar = nullptr;
    app::ConexaoReitoria DBReitoria0{app::kPainelReitoria};

    // Where the listing goes: the print preview unless set.
    std::function<void(const print::Documento &, print::Zoom)> imprime;

    void VISUALIZARESULTADO();

protected:
    void aoFechar() override;
};

// The report listing from the rows of EXIBE_RESULTADO_RELATORIOS: a page
// per work plan with its heading (holder and final result), a block per
// assessor and the closing sentence. MOSTRAR_NOTAS 1 shows the grades, 0
// hides them, any other value leaves them as the row printed before (they
// stay hidden until a row first shows them since the application started).
print::Listagem listagemResultadoRelatorios(fb::Query &linhas, const QString &impressao);

} // namespace consult
