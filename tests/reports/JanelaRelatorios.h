#pragma once

// The local database of a scholarship holder and his advisor, and the main
// window with a report or opinion editor open over it; shared by the
// editors' tests.
#include "AmbienteJanela.h"
#include "Executa.h"
#include "TestDatabases.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

using principal::TFormPrincipal;

namespace testsupport {

inline constexpr int Orientador = 1;
inline constexpr int Bolsista = 10;
inline constexpr int OutroBolsista = 11;

// Person 1 presents plan 1 (call 5: partial report and partial opinion
// periods running) and plan 2 (call 6: no period running) of his project
// 1; person 10 holds both plans, person 11 holds plan 1 too.
inline void preparaRelatorios(const QString &local)
{
    fb::Database db(local, sysdba());
    db.connect();
    const auto exec = [&](const QString &sql) { fb::Query(db, sql).exec(); };
    const QList<QPair<int, QString>> pessoas = {{Orientador, QStringLiteral("João Carlos Pereira")},
                                                {Bolsista, QStringLiteral("Rafael Souza")},
                                                {OutroBolsista, QStringLiteral("Beatriz Lima")}};
    for (const auto &[pessoa, nome] : pessoas)
        exec(QStringLiteral("insert into GER_PESSOA (COD_PESSOA, NOMECOMPLETO) values (%1, '%2')").arg(pessoa).arg(nome));
    exec(QStringLiteral("insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) values (5, '001/2025 - PIBIC', 1, 'S')"));
    exec(QStringLiteral("insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) values (6, '006/2025', 1, 'S')"));
    for (int periodo : {11, 13})
        exec(QStringLiteral("insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, DT_FIM) "
                            "values (5, 1, %1, current_timestamp - 1, current_timestamp + 1)")
                 .arg(periodo));
    exec(QStringLiteral("insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO, COD_PROJETO_IMP) "
                        "values (1, 'Qualidade da água das nascentes', 1, 'S', 700)"));
    exec(QStringLiteral("insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, COD_PESSOA, "
                        "COD_PLANOTRABALHO_IMP) values (1, 1, 5, 'Coleta e análise', 1, 801)"));
    exec(QStringLiteral("insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, COD_PESSOA, "
                        "COD_PLANOTRABALHO_IMP) values (2, 1, 6, 'Mapeamento', 1, 802)"));
    const QList<QPair<int, int>> bolsas = {{1, Bolsista}, {2, Bolsista}, {1, OutroBolsista}};
    for (const auto &[plano, pessoa] : bolsas)
        exec(QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, ATIVO) "
                            "values (1, %1, %2, 'S')")
                 .arg(plano)
                 .arg(pessoa));
    db.defaultTransaction().commit();
}

// The main window of the round for the person, with the editor of the
// command opened as the application opens it (side bar and top panel hidden).
template <typename Janela>
Janela *abreEditorRelatorio(AmbienteJanela &ambiente, int pessoa, const QString &comando)
{
    ambiente.abrePrincipal(pessoa);
    return ambiente.abre<Janela>(comando, {.hideSideBar = true, .hideTopPanel = true});
}

// Closes the editor at the end of a case: a question it leaves is answered
// No (the edits dropped), then the round ends.
inline void fechaEditorRelatorio(AmbienteJanela &ambiente, QWidget *editor)
{
    ambiente.msg->answers.clear();
    ambiente.msg->answers.enqueue(app::Answer::No);
    ambiente.encerra(editor);
}

// n words ("palavra1 palavra2 ...").
inline QString palavras(int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << QStringLiteral("palavra%1").arg(i);
    return r.join(u' ');
}

// A stand-in for the desktop's file opener, alone on PATH, that writes down
// the file it was given into `registro`; returns the PATH it replaced.
inline QByteArray instalaAbridor(const QString &dir, const QString &registro)
{
    QDir(dir).mkpath(QStringLiteral("bin"));
    QFile script(QDir(dir).filePath(QStringLiteral("bin/xdg-open")));
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\necho \"$1\" >> '" + QFile::encodeName(registro) + "'\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray anterior = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(QDir(dir).filePath(QStringLiteral("bin"))));
    return anterior;
}

// The suite folder ("kebo") inside the test's folder and the desktop's
// file opener replaced, writing into "abertos" there; the PATH it replaced.
inline QByteArray preparaPastasDoEditor(AmbienteJanela &ambiente)
{
    qputenv("KEBO_DIR", QFile::encodeName(ambiente.dir.filePath(QStringLiteral("kebo"))));
    return instalaAbridor(ambiente.dir.path(), ambiente.dir.filePath(QStringLiteral("abertos")));
}

} // namespace testsupport
