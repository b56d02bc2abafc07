/*
 * Keeps the editor's mode and renewal flag, and derives the toolbar and the close caption from the
 * mode. Each operation enters its mode through entra and then sets the renewal flag itself, which
 * overrides the flag entra sets for only-plans wherever the operation decides otherwise.
 */
#include "EstadoEditor.h"

namespace projects {

void EstadoEditor::entra(Modo m)
{
    modo_ = m;
    // Only-plans defaults to a renewal; the other modes leave the flag as it was.
    if (m == Modo::SomentePlanos)
        renovacao_ = true;
}

void EstadoEditor::novoProjeto()
{
    entra(Modo::Edicao);
    renovacao_ = false;
}

void EstadoEditor::gravou()
{
    entra(Modo::Visualizacao);
}

void EstadoEditor::abriu()
{
    entra(Modo::Visualizacao);
    renovacao_ = false;
}

void EstadoEditor::renovar()
{
    entra(Modo::SomentePlanos);
    renovacao_ = true;
}

void EstadoEditor::fechouProjeto()
{
    entra(Modo::Navegacao);
    renovacao_ = false;
}

void EstadoEditor::alterar(int codProjetoImp, const QString &renovar, int codTipoProjeto)
{
    // (15, "S", 1) becomes a renewal of plans, (15, "N", 2) becomes only-plans without renewal,
    // and (0, "S", 2) or (15, "N", 1) opens whole in Edicao.
    if (codProjetoImp != 0) {
        if (renovar == QLatin1String("S")) {
            entra(Modo::SomentePlanos);
            renovacao_ = true;
            return;
        }
        if (codTipoProjeto == 2) {
            entra(Modo::SomentePlanos);
            renovacao_ = false;
            return;
        }
    }
    entra(Modo::Edicao);
    renovacao_ = false;
}

EstadoEditor::Botoes EstadoEditor::botoes() const
{
    Botoes b;
    switch (modo_) {
    // Both editing modes enable only Gravar, so emGravacao holds in each and legendaFechar reads
    // "Cancelar" in both.
    case Modo::SomentePlanos:
        b.gravar = true;
        break;
    case Modo::Edicao:
        b.gravar = true;
        break;
    case Modo::Visualizacao:
        b.inserir = b.renovar = b.alterar = b.excluir = b.localizar = true;
        break;
    case Modo::Navegacao:
        b.inserir = b.localizar = true;
        break;
    }
    return b;
}

QString EstadoEditor::legendaFechar() const
{
    return emGravacao() ? QStringLiteral("Cancelar") : QStringLiteral("Fechar");
}

} // namespace projects
