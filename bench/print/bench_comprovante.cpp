// bench_comprovante: a project receipt with two work plans and its Code 128
// barcode, (a) drawn into a PDF in memory and (b) written to a file through
// the temporary-file-and-rename path. Best and mean of 50 runs each; the
// receipt is meant to take well under 0.1 s.
//
// With a folder as argument it also leaves the three sample receipts
// (project, report, opinion) and a page with a table there, to be looked at.

#include "print/ComprovantesEnvio.h"
#include "print/GravaPdf.h"
#include "print/NumeroProtocolo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// One fixed moment feeds every protocol number and timestamp below, so the sample receipts and
// each timed run get the same content; the project receipt's addSecs(1) is the only offset from
// it.
const QDateTime kMomento(QDate(2026, 3, 16), QTime(14, 30, 5));

// Rebuilds the data on every call, so the timings in mede include assembling the receipt as well
// as drawing it.
print::Comprovante projeto()
{
    print::DadosComprovanteProjeto d;
    // The candidature line starts with the candidature protocol number, while envio and protocolo
    // below come from numeroProtocolo for the same moment.
    d.candidatura = print::numeroProtocoloCandidatura(kMomento)
        + QStringLiteral(" - Edital: 001/2026 - PIBIC - Iniciação Científica - PIBIC");
    d.nome = QStringLiteral("João Carlos Pereira da Conceição");
    d.cpf = QStringLiteral("23456789173");
    d.versao = print::linhaVersao(6, 1);
    d.titulo = QStringLiteral("Qualidade da água das nascentes do Vale Verde: monitoramento participativo com escolas "
                              "públicas e produtores rurais da bacia do Rio das Pedras");
    d.crc = QStringLiteral("9e107d9d372bb6826bd81d3542a419d6");
    d.envio = print::numeroProtocolo(kMomento);
    d.protocolo = d.envio;
    // One second after the moment both protocol numbers were derived from.
    d.momento = kMomento.addSecs(1);
    // The second plan carries the no-valid-file text in place of a CRC, so both forms of plan line
    // are exercised.
    d.planos = {QStringLiteral("Coleta e análise das amostras - CRC : e4d909c290d0fb1ca068ffaddf22cbd0"),
                QStringLiteral("Oficinas nas escolas - CRC : Sem arquivo válido")};
    return print::comprovanteProjeto(d);
}

print::Comprovante relatorio()
{
    print::DadosComprovanteRelatorio d;
    // Here the protocol is the candidature number and the candidature line is built from it.
    d.protocolo = print::numeroProtocoloCandidatura(kMomento);
    d.candidatura = d.protocolo + QStringLiteral(" - Edital: 001/2025 - PIBIC - Iniciação Científica ");
    d.nome = QStringLiteral("Rafael Gonçalves Tavares");
    d.cpf = QStringLiteral("91234567873");
    d.versao = print::linhaVersao(6, 1);
    d.tituloProjeto = QStringLiteral("Biodiversidade de abelhas nativas no câmpus Três Marias");
    d.tituloPlano = QStringLiteral("Levantamento das espécies e dos ninhos");
    d.crc = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    d.momento = kMomento;
    return print::comprovanteRelatorio(d);
}

print::Comprovante parecer()
{
    print::DadosComprovanteParecer d;
    d.protocolo = print::numeroProtocolo(kMomento);
    d.nome = QStringLiteral("João Carlos Pereira da Conceição");
    d.cpf = QStringLiteral("23456789173");
    d.versao = print::linhaVersao(6, 1);
    d.edital = QStringLiteral("001/2025 - PIBIC");
    d.tituloProjeto = QStringLiteral("Biodiversidade de abelhas nativas no câmpus Três Marias");
    // One item with an opinion and one report without, covering both kinds of line.
    d.itens = {QStringLiteral("Parecer - Levantamento das espécies e dos ninhos - Rafael Gonçalves Tavares"),
               QStringLiteral("Relatório sem Parecer - Polinização do maracujá - Íris Câmara Pinto")};
    d.momento = kMomento;
    return print::comprovanteParecer(d);
}

// The layout with a table, as the production receipt will use it.
print::Comprovante producao()
{
    // Assembled directly as a print::Comprovante rather than through a data struct and a builder
    // function like the other three.
    print::Comprovante c;
    c.titulo = QStringLiteral("COMPROVANTE DE ENVIO DE PRODUÇÃO CIENTÍFICA");
    c.tituloDocumento = QStringLiteral("Produção Científica");
    c.quadro = {{QStringLiteral("  Número do protocolo"), print::protocoloProducao(kMomento)},
                {QStringLiteral("  Solicitante"), QStringLiteral("João Carlos Pereira da Conceição")},
                {QStringLiteral("  CPF"), QStringLiteral("23456789173")},
                {QStringLiteral("  Formulário"), QStringLiteral("Projetos de Pesquisa (6.1)")}};
    // Four header cells, a width list holding the single value 120.0, and three rows of four cells
    // each.
    c.tabelas << print::Tabela{{QStringLiteral("Descrição"), QStringLiteral("2024"), QStringLiteral("2025"),
                                QStringLiteral("P.C. 2026")},
                               {120.0},
                               {{QStringLiteral("Artigo completo em periódico"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")},
                                {QStringLiteral("Capítulo de livro"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")},
                                {QStringLiteral("Orientação de iniciação científica concluída"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}}};
    c.contato = print::identidade().pesquisa;
    return c;
}

// Prints the best and the mean of 50 timed calls in milliseconds; the best is the least disturbed
// run, the mean includes every disturbance.
template <typename F>
void mede(const char *nome, F f)
{
    constexpr int n = 50;
    f(); // fonts and the emblem are loaded once
    double melhor = 1e18, soma = 0;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        // Nanoseconds divided by 1e6 keep fractions of a millisecond, e.g. 2,345,000 ns gives
        // 2.345 ms.
        const double ms = t.nsecsElapsed() / 1e6;
        melhor = std::min(melhor, ms);
        soma += ms;
    }
    // The name is left-aligned in 44 columns; both names used are shorter, so the two result lines
    // line up.
    std::printf("%-44s best %7.2f ms   mean %7.2f ms\n", nome, melhor, soma / n);
}

} // namespace

int main(int argc, char **argv)
{
    // Keeps a QT_QPA_PLATFORM that is already set and falls back to offscreen only when it is
    // empty or unset, so the bench runs without a display; it has to precede QGuiApplication,
    // which reads it on start.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // Any first argument is a folder for the four samples, written before the timings; without one
    // only the timings run.
    if (argc > 1) {
        const QDir pasta(QString::fromLocal8Bit(argv[1]));
        print::gravaPdf(projeto(), pasta.filePath(QStringLiteral("comprovante-501.pdf")));
        print::gravaPdf(relatorio(), pasta.filePath(QStringLiteral("comprovante-relatorio-601.pdf")));
        print::gravaPdf(parecer(), pasta.filePath(QStringLiteral("comprovante-parecer601.pdf")));
        print::gravaPdf(producao(), pasta.filePath(QStringLiteral("comprovante.pdf")));
        std::printf("sample receipts written to %s\n", qPrintable(pasta.absolutePath()));
    }
    QTemporaryDir dir;
    // Each of the 51 calls in (b), warm-up included, writes this one path inside the temporary
    // folder, which is removed when dir goes out of scope.
    const QString arquivo = QDir(dir.path()).filePath(QStringLiteral("comprovante-501.pdf"));
    qsizetype tamanho = 0;
    // tamanho keeps the size of the last run's PDF, printed after both measurements.
    mede("(a) project receipt drawn as PDF in memory", [&] { tamanho = print::pdfDoComprovante(projeto()).size(); });
    mede("(b) project receipt written to its file", [&] { print::gravaPdf(projeto(), arquivo); });
    std::printf("PDF size: %lld bytes\n", static_cast<long long>(tamanho));
    return 0;
}
