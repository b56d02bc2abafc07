// Attachment rules, temporary view files and the MD5 facility.
#include "projects/Anexos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace projects;

class TstAnexos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void extensao_data();
    void extensao();
    void regras_data();
    void regras();
    void conteudoLido();
    void mensagens();
    void nomeSemAspas();
    void arquivosDeVisualizacao();
    void md5_data();
    void md5();
    void md5Ilegivel_data();
    void md5Ilegivel();
    void md5ArquivoGrande();

private:
    // Every fixture file lives in the temporary folder. Names passed to the checks are resolved
    // here, including names of files that were never created.
    QString caminho(const QString &nome) const { return m_dir.filePath(nome); }
    QString cria(const QString &nome, qint64 tamanho) const;
    QString cria(const QString &nome, const QByteArray &bytes) const;

    QTemporaryDir m_dir;
};

QString TstAnexos::cria(const QString &nome, qint64 tamanho) const
{
    QFile arquivo(caminho(nome));
    // resize extends the empty file with zero bytes up to the requested size. If the file cannot
    // be made, qFatal stops the whole run rather than letting later rows fail for an unrelated
    // reason.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || !arquivo.resize(tamanho))
        qFatal("cannot create %s", qPrintable(nome));
    return arquivo.fileName();
}

QString TstAnexos::cria(const QString &nome, const QByteArray &bytes) const
{
    QFile arquivo(caminho(nome));
    // A short write also counts as failure, so every file holds exactly the given bytes.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(bytes) != bytes.size())
        qFatal("cannot create %s", qPrintable(nome));
    return arquivo.fileName();
}

void TstAnexos::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The view-file paths are built under this variable, so it must be set before any
    // arquivoVisualizacao call. The trailing slash is part of the value, and
    // arquivosDeVisualizacao rebuilds the same prefix to compare.
    qputenv("KEBO_DIR", QDir(m_dir.filePath(QStringLiteral("KEBO"))).absolutePath().toLocal8Bit() + '/');
    // The fixtures sit on both sides of the size limit: exactly at it, and one byte above it with
    // an accepted and a refused extension.
    cria(QStringLiteral("limite.rtf"), TamanhoMaximoAnexo);
    cria(QStringLiteral("acima.doc"), TamanhoMaximoAnexo + 1);
    cria(QStringLiteral("acima.txt"), TamanhoMaximoAnexo + 1);
    // An empty .rtf, and a one-byte file whose extension is in upper case.
    cria(QStringLiteral("vazio.rtf"), qint64(0));
    cria(QStringLiteral("um.DOC"), QByteArray("x"));
    // A folder with an accepted extension stands for a file that exists but cannot be read.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("pasta.rtf")));
}

void TstAnexos::extensao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("aceita");

    QTest::newRow("rtf") << "plano.rtf" << true;
    QTest::newRow("RTF") << "PLANO.RTF" << true;
    QTest::newRow("Doc") << "projeto.Doc" << true;
    // Only the last suffix counts: a dot earlier in the name is ignored, and a name ending in
    // ".rtf.bak" is refused.
    QTest::newRow("two dots") << "projeto.v2.doc" << true;
    // Backslashes act as separators too, so a Windows path still yields its file name.
    QTest::newRow("windows path") << "c:\\KEBO\\projeto.rtf" << true;
    QTest::newRow("docx") << "projeto.docx" << false;
    QTest::newRow("txt") << "projeto.txt" << false;
    QTest::newRow("backup") << "projeto.rtf.bak" << false;
    QTest::newRow("no extension") << "projeto" << false;
    // The extension comes from the last path component only. A dot in a folder name does not make
    // it acceptable.
    QTest::newRow("dot in folder only") << "/tmp/x.rtf/projeto" << false;
    QTest::newRow("empty") << "" << false;
}

void TstAnexos::extensao()
{
    QFETCH(QString, nome);
    QFETCH(bool, aceita);
    QCOMPARE(extensaoAnexoAceita(nome), aceita);
}

void TstAnexos::regras_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("problema");

    const int projeto = int(TipoAnexo::Projeto), plano = int(TipoAnexo::PlanoTrabalho);
    QTest::newRow("exactly the limit") << "limite.rtf" << projeto << int(ProblemaAnexo::Nenhum);
    QTest::newRow("exactly the limit, plan") << "limite.rtf" << plano << int(ProblemaAnexo::Nenhum);
    QTest::newRow("one byte above") << "acima.doc" << projeto << int(ProblemaAnexo::Tamanho);
    QTest::newRow("one byte above, plan") << "acima.doc" << plano << int(ProblemaAnexo::Tamanho);
    // The file is both too big and in the wrong format, but the format problem is reported. The
    // extension is therefore checked before the size.
    QTest::newRow("format before size") << "acima.txt" << projeto << int(ProblemaAnexo::Formato);
    QTest::newRow("empty project file") << "vazio.rtf" << projeto << int(ProblemaAnexo::Nenhum);
    // An empty file is acceptable as a project but reported as Vazio for a work plan.
    QTest::newRow("empty plan file") << "vazio.rtf" << plano << int(ProblemaAnexo::Vazio);
    QTest::newRow("one byte, upper case") << "um.DOC" << plano << int(ProblemaAnexo::Nenhum);
    // A file no longer there is told apart from one that does not open.
    // Tests run as root, whom a mode of 000 does not stop from reading: the
    // unreadable file is a folder.
    QTest::newRow("missing") << "falta.rtf" << projeto << int(ProblemaAnexo::Inexistente);
    QTest::newRow("missing, plan") << "falta.doc" << plano << int(ProblemaAnexo::Inexistente);
    // A missing file with a refused extension reports Formato, not Inexistente, so the format
    // check comes before the existence check.
    QTest::newRow("missing, wrong format") << "falta.txt" << plano << int(ProblemaAnexo::Formato);
    // The folder passes the format and existence checks and fails on reading.
    QTest::newRow("folder") << "pasta.rtf" << plano << int(ProblemaAnexo::Leitura);
}

void TstAnexos::regras()
{
    QFETCH(QString, nome);
    QFETCH(int, tipo);
    QFETCH(int, problema);
    QCOMPARE(int(verificaAnexo(caminho(nome), TipoAnexo(tipo))), problema);
}

void TstAnexos::conteudoLido()
{
    // A missing file does not count as exceeding the size. The limit itself is allowed; only one
    // byte over exceeds it.
    QVERIFY(!anexoExcedeTamanho(caminho(QStringLiteral("falta.rtf"))));
    QVERIFY(!anexoExcedeTamanho(caminho(QStringLiteral("limite.rtf"))));
    QVERIFY(anexoExcedeTamanho(caminho(QStringLiteral("acima.doc"))));

    QByteArray conteudo("anterior");
    // When the check succeeds, the content buffer is replaced whole by the file's bytes; the
    // earlier "anterior" does not remain.
    QCOMPARE(verificaAnexo(caminho(QStringLiteral("um.DOC")), TipoAnexo::PlanoTrabalho, &conteudo),
             ProblemaAnexo::Nenhum);
    QCOMPARE(conteudo, QByteArray("x"));
    QCOMPARE(verificaAnexo(caminho(QStringLiteral("limite.rtf")), TipoAnexo::Projeto, &conteudo),
             ProblemaAnexo::Nenhum);
    QCOMPARE(conteudo.size(), TamanhoMaximoAnexo);
    conteudo = "anterior";
    // When the check fails on size, the buffer is left exactly as it was.
    QCOMPARE(verificaAnexo(caminho(QStringLiteral("acima.doc")), TipoAnexo::Projeto, &conteudo),
             ProblemaAnexo::Tamanho);
    QCOMPARE(conteudo, QByteArray("anterior"));
}

void TstAnexos::mensagens()
{
    // Nenhum maps to an empty string. Every other problem has fixed text, except Inexistente,
    // which is checked separately because it embeds the path.
    const QList<QPair<ProblemaAnexo, QString>> casos = {
        {ProblemaAnexo::Nenhum, QString()},
        {ProblemaAnexo::Formato,
         QStringLiteral("Formato de Arquivo Inválido! Somente são aceitos arquivos no formato "
                        "\".RTF\" ou \".DOC\"!")},
        {ProblemaAnexo::Tamanho,
         QStringLiteral("Tamanho do arquivo excedeu o limite permitido que é de 1Mb!")},
        {ProblemaAnexo::Leitura, QStringLiteral("Arquivo está aberto - Feche o editor de textos!")},
        {ProblemaAnexo::Vazio, QStringLiteral("Erro no Arquivo")},
    };
    for (const auto &[problema, mensagem] : casos)
        QCOMPARE(mensagemProblemaAnexo(problema), mensagem);
    // a file gone is named, as the user chose it
    QCOMPARE(mensagemProblemaAnexo(ProblemaAnexo::Inexistente, QStringLiteral("/home/ana/KEBO/Projeto 2024.rtf")),
             QStringLiteral("O arquivo \"/home/ana/KEBO/Projeto 2024.rtf\" não foi encontrado.\r"
                            "Ele pode ter sido apagado, movido ou renomeado. Escolha o arquivo novamente!"));
    QCOMPARE(QString::fromUtf8(MensagemVisualizacaoAberta), QStringLiteral("Arquivo já está aberto!"));
    QCOMPARE(QString::fromUtf8(MensagemSemAnexo), QStringLiteral("Não há arquivo anexado"));
}

void TstAnexos::nomeSemAspas()
{
    // Every double quote is removed, including those inside the name, not only the enclosing pair.
    QCOMPARE(projects::nomeSemAspas(QStringLiteral("\"c:\\KEBO\\a \"b\".rtf\"")),
             QStringLiteral("c:\\KEBO\\a b.rtf"));
    QCOMPARE(projects::nomeSemAspas(QStringLiteral("/tmp/a.rtf")), QStringLiteral("/tmp/a.rtf"));
}

void TstAnexos::arquivosDeVisualizacao()
{
    // This is the prefix taken from KEBO_DIR as set in initTestCase. The view files are named by
    // code, with -PROJETO.rtf and -PLANO.rtf suffixes.
    const QString pasta = QDir(m_dir.filePath(QStringLiteral("KEBO"))).absolutePath() + '/';
    const QString projeto = arquivoVisualizacaoProjeto(1234);
    QCOMPARE(projeto, pasta + QStringLiteral("1234-PROJETO.rtf"));
    QCOMPARE(arquivoVisualizacaoPlano(1234), pasta + QStringLiteral("1234-PLANO.rtf"));

    // The folder is created; each view overwrites the earlier copy whole.
    QVERIFY(gravaArquivoVisualizacao(projeto, QByteArray("{\\rtf1 primeiro, mais longo}")));
    // The second content is shorter than the first. Reading back exactly the second shows the file
    // is truncated, with no tail left from the earlier copy.
    QVERIFY(gravaArquivoVisualizacao(projeto, QByteArray("\xd0\xcf\x11\xe0 doc")));
    QFile lido(projeto);
    QVERIFY(lido.open(QIODevice::ReadOnly));
    QCOMPARE(lido.readAll(), QByteArray("\xd0\xcf\x11\xe0 doc"));

    // A name that cannot be written (here a folder) leaves it to the caller.
    QVERIFY(QDir().mkpath(arquivoVisualizacaoPlano(7)));
    QVERIFY(!gravaArquivoVisualizacao(arquivoVisualizacaoPlano(7), QByteArray("x")));
}

void TstAnexos::md5_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("digesto");

    // These are well-known MD5 digests, from empty input up to 80 bytes, which spans more than one
    // 64-byte block.
    QTest::newRow("empty") << QByteArray() << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("a") << QByteArray("a") << "0cc175b9c0f1b6a831c399e269772661";
    QTest::newRow("abc") << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("message digest") << QByteArray("message digest")
                                    << "f96b697d7cb7938d525a2f31aaf161d0";
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog")
                         << "9e107d9d372bb6826bd81d3542a419d6";
    QTest::newRow("digits x8") << QByteArray("1234567890").repeated(8)
                               << "57edf4a22be3c955ac49da2e2107b67a";
}

void TstAnexos::md5()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, digesto);
    // The digest is 16 raw bytes, and the hex forms are their 32 lowercase characters. md5Hex and
    // imprimeDigesto must agree.
    QCOMPARE(projects::md5(bytes).size(), 16);
    QCOMPARE(md5Hex(bytes), digesto);
    QCOMPARE(imprimeDigesto(projects::md5(bytes)), digesto);

    // A file holding the same bytes has the same digest.
    const QString arquivo = cria(QStringLiteral("md5-%1.bin").arg(QTest::currentDataTag()), bytes);
    // The flag starts false so that only a successful read can set it.
    bool lido = false;
    QCOMPARE(imprimeDigesto(md5Arquivo(arquivo, &lido)), digesto);
    QVERIFY(lido);
    QCOMPARE(md5HexArquivo(arquivo), digesto);
}

void TstAnexos::md5Ilegivel_data()
{
    QTest::addColumn<QString>("nome");
    // Running as root, a mode of 000 would not stop reading: a missing file
    // and a folder stand for the files that cannot be read.
    QTest::newRow("missing") << "nao-existe.bin";
    QTest::newRow("folder") << "pasta.rtf";
}

void TstAnexos::md5Ilegivel()
{
    QFETCH(QString, nome);
    // The flag starts true so that the failed read is seen to clear it.
    bool lido = true;
    // An unreadable path yields the digest of empty input, the same as a missing file.
    QCOMPARE(md5Arquivo(caminho(nome), &lido), projects::md5({}));
    QVERIFY(!lido);
    QCOMPARE(md5HexArquivo(caminho(nome)), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
}

void TstAnexos::md5ArquivoGrande()
{
    // The file is seven bytes over the attachment limit, so file digests are not capped at that
    // size.
    QByteArray bytes(TamanhoMaximoAnexo + 7, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) ^ (i >> 9));
    const QString arquivo = cria(QStringLiteral("grande.doc"), bytes);
    const QString digesto = md5HexArquivo(arquivo);
    QCOMPARE(digesto, md5Hex(bytes));
    QCOMPARE(digesto.size(), 32);
    QCOMPARE(digesto, digesto.toLower());
    // Dropping the last byte changes the digest, which shows the final bytes of the file are
    // included.
    QVERIFY(digesto != md5Hex(bytes.chopped(1)));
}

QTEST_GUILESS_MAIN(TstAnexos)
#include "tst_anexos.moc"
