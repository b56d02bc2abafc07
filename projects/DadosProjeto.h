#pragma once

#include "projects/EntryList.h"
#include "projects/UDMDadosProjetos.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace projects {

// The part of an entry text before its first bar, without the blanks that
// end it: what the save stores for documents, participants, partners and
// linked projects.
QString textoInicial(const QString &texto);

// A project's collections as the editor holds them: what loading fills
// and, with the header below, what a save writes.
struct SubRegistros {
    // Edital.
    QString editalExterno;
    QList<Entrada> fontes;

    // Sub-records.
    QList<LinhaCEP> questionario; // loaded empty when no answer is stored
    QList<Entrada> documentos;
    QList<Entrada> orientadores;
    QList<Entrada> auxiliares;
    QList<Entrada> participantes;
    QList<Entrada> entidades;
    QList<Entrada> vincOrgaos;
    QList<Entrada> vincProjetos;
    QList<Entrada> vincCursos;
    QList<LinhaRecurso> recursos;
    QList<LinhaPlanoTrabalho> planos;

    // Extension complement (modality 3).
    QList<int> demaisAreas;       // ticked other thematic areas
    QList<int> areasConhecimento; // ticked knowledge areas
    QList<Entrada> departamentos;
    QList<Entrada> publicos;
    bool temEvento = false;       // loaded: the complement has an event row
    int vagasMin = 0;
    int vagasMax = 0;
    int cargaHorariaEvento = 0;
    double frequencia = 0;
    QString complemento;
    QList<LinhaEvento> eventos;
};

// Everything a save writes, as the editor holds it on screen.
struct DadosProjeto : SubRegistros {
    // Editor state.
    int codProjeto = 0;           // 0: never saved
    int codProjetoExtensao = 0;
    int codPessoa = 0;            // the project's coordinator
    int codPessoaLogada = 0;      // the user: owner of the plans the save writes
    int modalidade = 0;
    bool renovacao = false;       // only the edital link, funding sources and plans

    // Header, text and document.
    QString titulo;
    QString subtitulo;
    int codInstituicao = 0;
    int codGrupoPesquisa = 0;
    int codAreaConhecimento = 0;  // of the chosen group
    int codGAreaConhecimento = 0; // of the chosen group
    int codLinhaPesquisa = 0;
    int codSAreaConhecimento = 0;
    QDate inicio;
    QDate termino;
    QString cargaHoraria;
    QString resumo;
    QByteArray arquivo;           // empty: no document passed
    QString palavrasChave;

    // Edital chosen.
    int codEdital = 0;            // 0: none chosen
    QString numEdital;

    // Extension complement choices.
    int codAtividade = 0;
    int codPrograma = 0;
    int codLinhaProgramatica = 0;
    int codAreaTematica = 0;
};

} // namespace projects
