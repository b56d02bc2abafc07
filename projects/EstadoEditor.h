#pragma once

#include <QString>

namespace projects {

// The project editor's modes and what each one allows, without widgets:
// the window shows what this says, and its operations move it.
//
// Navegacao: nothing open; insert and search.
// Visualizacao: a saved project shown; alter, renew, delete, search.
// Edicao: the whole project open for editing; only save (or cancel).
// SomentePlanos: a project already at the university whose call allows
//     only its edital link, funding sources and plans to change (a renewal,
//     or a project of its second phase); only save.
class EstadoEditor {
public:
    enum class Modo { Navegacao, Visualizacao, Edicao, SomentePlanos };

    // The toolbar buttons a mode enables.
    struct Botoes {
        bool inserir = false;
        bool renovar = false;
        bool alterar = false;
        bool excluir = false;
        bool gravar = false;
        bool localizar = false;
        friend bool operator==(const Botoes &, const Botoes &) = default;
    };

    Modo modo() const { return modo_; }
    // Whether a save writes only the edital link, the funding sources and
    // the plans (and skips the checks of the rest).
    bool renovacao() const { return renovacao_; }
    void setRenovacao(bool r) { renovacao_ = r; }

    // Enters a mode as it is (only-plans counts as a renewal until told
    // otherwise).
    void entra(Modo m);

    // The transitions of the editor's operations.
    void novoProjeto();          // "Inserir Projeto"
    void gravou();               // a save that went through
    void abriu();                // a project opened from the search
    void renovar();              // "Renovar Projeto/PTB"
    void fechouProjeto();        // deleted, or editing cancelled without saving
    // "Alterar Projeto": a project never sent opens whole; one already at
    // the university follows its search row: RENOVAR 'S' is a renewal of
    // its plans, a project of type 2 changes only its plans, any other
    // opens whole.
    void alterar(int codProjetoImp, const QString &renovar, int codTipoProjeto);

    Botoes botoes() const;
    // The fields of the tabs take typing.
    bool camposEditaveis() const { return modo_ == Modo::Edicao; }
    // Saving is possible: "Fechar" reads "Cancelar" and the send link waits.
    bool emGravacao() const { return botoes().gravar; }
    QString legendaFechar() const;
    // The link "Clique aqui para enviar" works (never on the search page).
    bool envioHabilitado(bool paginaDeBusca) const { return !emGravacao() && !paginaDeBusca; }
    // A project already at the university is deleted there, not here.
    static bool exclusaoLocalPermitida(int codProjetoImp) { return codProjetoImp == 0; }

private:
    Modo modo_ = Modo::Navegacao;
    bool renovacao_ = false;
};

} // namespace projects
