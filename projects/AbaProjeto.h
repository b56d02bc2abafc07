#pragma once

namespace projects {

struct DadosProjeto;
struct DadosValidacao;

// A tab of the project editor as the editor sees it: it shows its part of an
// opened project and writes what it shows into the project's data and into
// what the save checks. The window never reaches into a tab's fields for
// these.
class AbaProjeto {
public:
    virtual ~AbaProjeto() = default;

    // Shows the tab's part of a project read from the database (the lists
    // of choices already loaded).
    virtual void carrega(const DadosProjeto &d) = 0;
    // Writes the tab's part of the project as the screen holds it.
    virtual void preenche(DadosProjeto &d) const = 0;
    // Writes the values the save checks read of this tab.
    virtual void preencheValidacao(DadosValidacao &) const {}
    // Fills the tab's lists of choices for a project of codPessoa written by
    // the user codPessoaLogada, and shows the working tables as they are
    // (emptied by the window before).
    virtual void recarregaListas(int codPessoa, int codPessoaLogada) {}
};

} // namespace projects
