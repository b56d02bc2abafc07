/*
  central.sql - what only the central database (of the university) has.

  Run after common.sql and crc_blob.sql (the checksum triggers below call
  CRC_BLOB).

  - Central generators, and the key triggers of the tables whose central keys
    come from them, so that a key drawn by the client and a key assigned by a
    trigger never collide.
  - Checksum maintenance: CRC_MD5 of every stored project document, plan
    document and report document is recomputed from the stored bytes on
    insert and update.
  - Central-only tables: deletions to repeat locally, appeals, assessments,
    the synchronisation list, protocols, password requests, pending issues and
    the scientific-initiation assessment data.
*/

/* ======================================================================
   Central-only tables
   ====================================================================== */

/* Deletions decided centrally that the local database of each owner repeats:
   ACAO 1 = project COD_PROJETO, ACAO 2 = plan COD_PLANOTRABALHO */
CREATE TABLE PROJ_EXCLUIDOS (
  COD_PESSOA             INTEGER,
  ACAO                   INTEGER,
  COD_PROJETO            INTEGER,
  COD_PLANOTRABALHO      INTEGER
);
CREATE INDEX PROJ_EXCLUIDOS_PESSOA ON PROJ_EXCLUIDOS (COD_PESSOA);

/* Appeals against assessment results */
CREATE TABLE PROJ_RECURSOS (
  COD_RECURSO            INTEGER NOT NULL,
  COD_PROJETO            INTEGER,
  COD_EDITAL             INTEGER,
  COD_PLANOTRABALHO      INTEGER,
  DESCRICAORECURSO       BLOB SUB_TYPE TEXT,
  NUM_PROTOCOLO          VARCHAR(50),
  ATIVO                  CHAR(1) DEFAULT 'S',
  CONSTRAINT PK_PROJ_RECURSOS PRIMARY KEY (COD_RECURSO)
);
CREATE INDEX PROJ_RECURSOS_PROJETO ON PROJ_RECURSOS (COD_PROJETO);

/* Assessments of projects and reports.  SITUACAO: S approved, R to be
   redone.  TIPOAVALIACAO: A assessment, R assessment of an appeal,
   1 report assessment. */
CREATE TABLE PROJ_AVALIACAO (
  COD_AVALIACAO          INTEGER NOT NULL,
  COD_PROJETO            INTEGER,
  COD_RELATORIO          INTEGER,
  COD_EDITAL             INTEGER,
  COD_PESSOA             INTEGER,
  SITUACAO               VARCHAR(20),
  TIPOAVALIACAO          VARCHAR(20),
  ATIVO                  CHAR(1) DEFAULT 'S',
  EXCLUIDO               CHAR(1) DEFAULT 'N',
  CONSTRAINT PK_PROJ_AVALIACAO PRIMARY KEY (COD_AVALIACAO)
);
CREATE INDEX PROJ_AVALIACAO_PROJETO ON PROJ_AVALIACAO (COD_PROJETO);
CREATE INDEX PROJ_AVALIACAO_RELATORIO ON PROJ_AVALIACAO (COD_RELATORIO);

/* Tables the reference-table synchronisation copies to the local databases:
   rows of NOME_TABELA whose CAMPO is later than DATA, looked up by CHAVE */
CREATE TABLE GER_ATUALIZA (
  NOME_TABELA            VARCHAR(200),
  CAMPO                  VARCHAR(100),
  CHAVE                  VARCHAR(100),
  DATA                   TIMESTAMP,
  ATIVO                  CHAR(1) DEFAULT 'S'
);

/* One row per accepted sending */
CREATE TABLE GER_PROTOCOLO (
  COD_PROTOCOLO          INTEGER NOT NULL,
  COD_PROJETO            INTEGER,
  NUM_PROTOCOLO          VARCHAR(20),
  ATIVO                  CHAR(1) DEFAULT 'S',
  DATAHORA               TIMESTAMP,
  COD_PESSOA             INTEGER,
  COD_TIPO               INTEGER,
  COD_PERIODO            INTEGER,
  COD_EDITAL             INTEGER,
  CONSTRAINT PK_GER_PROTOCOLO PRIMARY KEY (COD_PROTOCOLO)
);
CREATE INDEX GER_PROTOCOLO_PROJETO ON GER_PROTOCOLO (COD_PROJETO);
/* A protocol number identifies one sending: a number is never given twice
   for the same kind of protocol (the client takes the next free second) */
CREATE UNIQUE INDEX GER_PROTOCOLO_NUMERO ON GER_PROTOCOLO (COD_TIPO, NUM_PROTOCOLO);

/* Password requests, the key is the protocol given to the requester */
CREATE TABLE GER_REQSENHA (
  COD_REQSENHA           INTEGER NOT NULL,
  NOME_REQUISITANTE      VARCHAR(100),
  RG_REQUISITANTE        VARCHAR(20),
  CPF_REQUISITANTE       VARCHAR(20),
  EMAIL_REQUISITANTE     VARCHAR(100),
  TIPOUSUARIO            VARCHAR(20),
  AUTORIZADO             VARCHAR(1),
  MOTIVO                 BLOB SUB_TYPE TEXT,
  DT_AUTORIZACAO         TIMESTAMP,
  INF_MAQ                BLOB SUB_TYPE TEXT,
  DT_PEDIDO              DATE,
  DTHORA_PEDIDO          TIMESTAMP,
  CONSTRAINT PK_GER_REQSENHA PRIMARY KEY (COD_REQSENHA)
);

/* Open issues of a person, type 1 blocks sending */
CREATE TABLE GER_PENDENCIAS (
  COD_PESSOA             INTEGER,
  COD_TIPOPENDENCIA      INTEGER,
  ATIVO                  CHAR(1) DEFAULT 'S'
);
CREATE INDEX GER_PENDENCIAS_PESSOA ON GER_PENDENCIAS (COD_PESSOA);

/* Scientific-initiation assessment data */

CREATE TABLE IC_AVALIACAO (
  COD_AVALIACAO          INTEGER NOT NULL,
  COD_PESSOA             INTEGER,
  CONSTRAINT PK_IC_AVALIACAO PRIMARY KEY (COD_AVALIACAO)
);

CREATE TABLE IC_AVALIADOR (
  COD_PESSOA             INTEGER,
  COD_INSTITUICAO        INTEGER
);
CREATE INDEX IC_AVALIADOR_PESSOA ON IC_AVALIADOR (COD_PESSOA);

CREATE TABLE IC_NOTAPROJETO (
  COD_AVALIACAO          INTEGER,
  COD_QUESTIONARIO       INTEGER,
  NOTA                   NUMERIC(15,4)
);
CREATE INDEX IC_NOTAPROJETO_AVALIACAO ON IC_NOTAPROJETO (COD_AVALIACAO);

CREATE TABLE IC_QUESTIONARIOAVAL (
  COD_QUESTIONARIO       INTEGER NOT NULL,
  DESCRICAO              VARCHAR(1000),
  CONSTRAINT PK_IC_QUESTIONARIOAVAL PRIMARY KEY (COD_QUESTIONARIO)
);

CREATE TABLE IC_PLANOXFINANCIAMENTO (
  COD_PROJETO            INTEGER,
  COD_AVALIACAO          INTEGER,
  COD_INICIENTIFICA      INTEGER
);
CREATE INDEX IC_PLANOXFINANCIAMENTO_PROJ ON IC_PLANOXFINANCIAMENTO (COD_PROJETO);

CREATE TABLE IC_INICIENTIFICA (
  COD_INICIENTIFICA      INTEGER NOT NULL,
  DESCRICAO              VARCHAR(250),
  CONSTRAINT PK_IC_INICIENTIFICA PRIMARY KEY (COD_INICIENTIFICA)
);

/* Register of work plans used for nominations */
CREATE TABLE IC_PLANOTRABALHO (
  COD_PLANOTRABALHO      INTEGER NOT NULL,
  COD_PROJETO            INTEGER,
  COD_PESSOA             INTEGER,
  COD_INSTITUICAO        INTEGER,
  TITULO                 VARCHAR(500),
  CONSTRAINT PK_IC_PLANOTRABALHO PRIMARY KEY (COD_PLANOTRABALHO)
);
CREATE INDEX IC_PLANOTRABALHO_PROJETO ON IC_PLANOTRABALHO (COD_PROJETO);

/* ======================================================================
   Central generators
   ====================================================================== */

/* Drawn by the client before inserting a row it sends */
CREATE SEQUENCE PROJ_COD_PROJETO_GEN;
CREATE SEQUENCE PROJ_COD_PLANOTRABALHO_GEN;
CREATE SEQUENCE PROJ_COD_BOLSISTAXPROJETO_GEN;

/* Protocol of a password request */
CREATE SEQUENCE COD_REQSENHA_GEN;

/* Used only by the key triggers */
CREATE SEQUENCE GEN_PROJ_EDITAL;
CREATE SEQUENCE GEN_PROJ_RECURSOS;
CREATE SEQUENCE GEN_PROJ_AVALIACAO;
CREATE SEQUENCE GEN_GER_PROTOCOLO;
CREATE SEQUENCE GEN_IC_AVALIACAO;
CREATE SEQUENCE GEN_IC_QUESTIONARIOAVAL;
CREATE SEQUENCE GEN_IC_INICIENTIFICA;
CREATE SEQUENCE GEN_IC_PLANOTRABALHO;

SET TERM ^ ;

/* ======================================================================
   Key-assigning triggers
   ====================================================================== */

CREATE OR ALTER TRIGGER PROJ_PROJETOS_BI FOR PROJ_PROJETOS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_PROJETO IS NULL) THEN
  BEGIN
    NEW.COD_PROJETO = GEN_ID(PROJ_COD_PROJETO_GEN, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM PROJ_PROJETOS WHERE COD_PROJETO = NEW.COD_PROJETO)) DO
      NEW.COD_PROJETO = GEN_ID(PROJ_COD_PROJETO_GEN, 1);
  END
END^

CREATE OR ALTER TRIGGER PROJ_PLANOTRABALHO_BI FOR PROJ_PLANOTRABALHO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_PLANOTRABALHO IS NULL) THEN
  BEGIN
    NEW.COD_PLANOTRABALHO = GEN_ID(PROJ_COD_PLANOTRABALHO_GEN, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM PROJ_PLANOTRABALHO WHERE COD_PLANOTRABALHO = NEW.COD_PLANOTRABALHO)) DO
      NEW.COD_PLANOTRABALHO = GEN_ID(PROJ_COD_PLANOTRABALHO_GEN, 1);
  END
END^

CREATE OR ALTER TRIGGER PROJ_BOLSISTAXPROJETO_BI FOR PROJ_BOLSISTAXPROJETO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_BOLSISTAXPROJETO IS NULL) THEN
  BEGIN
    NEW.COD_BOLSISTAXPROJETO = GEN_ID(PROJ_COD_BOLSISTAXPROJETO_GEN, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM PROJ_BOLSISTAXPROJETO WHERE COD_BOLSISTAXPROJETO = NEW.COD_BOLSISTAXPROJETO)) DO
      NEW.COD_BOLSISTAXPROJETO = GEN_ID(PROJ_COD_BOLSISTAXPROJETO_GEN, 1);
  END
END^

CREATE OR ALTER TRIGGER PROJ_EDITAL_BI FOR PROJ_EDITAL
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_PROJEDITAL IS NULL) THEN
  BEGIN
    NEW.COD_PROJEDITAL = GEN_ID(GEN_PROJ_EDITAL, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM PROJ_EDITAL WHERE COD_PROJEDITAL = NEW.COD_PROJEDITAL)) DO
      NEW.COD_PROJEDITAL = GEN_ID(GEN_PROJ_EDITAL, 1);
  END
END^

CREATE OR ALTER TRIGGER GER_REQSENHA_BI FOR GER_REQSENHA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_REQSENHA IS NULL) THEN
  BEGIN
    NEW.COD_REQSENHA = GEN_ID(COD_REQSENHA_GEN, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM GER_REQSENHA WHERE COD_REQSENHA = NEW.COD_REQSENHA)) DO
      NEW.COD_REQSENHA = GEN_ID(COD_REQSENHA_GEN, 1);
  END
END^

CREATE OR ALTER TRIGGER PROJ_RECURSOS_BI FOR PROJ_RECURSOS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_RECURSO IS NULL) THEN
  BEGIN
    NEW.COD_RECURSO = GEN_ID(GEN_PROJ_RECURSOS, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM PROJ_RECURSOS WHERE COD_RECURSO = NEW.COD_RECURSO)) DO
      NEW.COD_RECURSO = GEN_ID(GEN_PROJ_RECURSOS, 1);
  END
END^

CREATE OR ALTER TRIGGER PROJ_AVALIACAO_BI FOR PROJ_AVALIACAO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_AVALIACAO IS NULL) THEN
  BEGIN
    NEW.COD_AVALIACAO = GEN_ID(GEN_PROJ_AVALIACAO, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM PROJ_AVALIACAO WHERE COD_AVALIACAO = NEW.COD_AVALIACAO)) DO
      NEW.COD_AVALIACAO = GEN_ID(GEN_PROJ_AVALIACAO, 1);
  END
END^

CREATE OR ALTER TRIGGER GER_PROTOCOLO_BI FOR GER_PROTOCOLO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_PROTOCOLO IS NULL) THEN
  BEGIN
    NEW.COD_PROTOCOLO = GEN_ID(GEN_GER_PROTOCOLO, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM GER_PROTOCOLO WHERE COD_PROTOCOLO = NEW.COD_PROTOCOLO)) DO
      NEW.COD_PROTOCOLO = GEN_ID(GEN_GER_PROTOCOLO, 1);
  END
END^

CREATE OR ALTER TRIGGER IC_AVALIACAO_BI FOR IC_AVALIACAO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_AVALIACAO IS NULL) THEN
  BEGIN
    NEW.COD_AVALIACAO = GEN_ID(GEN_IC_AVALIACAO, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM IC_AVALIACAO WHERE COD_AVALIACAO = NEW.COD_AVALIACAO)) DO
      NEW.COD_AVALIACAO = GEN_ID(GEN_IC_AVALIACAO, 1);
  END
END^

CREATE OR ALTER TRIGGER IC_QUESTIONARIOAVAL_BI FOR IC_QUESTIONARIOAVAL
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_QUESTIONARIO IS NULL) THEN
  BEGIN
    NEW.COD_QUESTIONARIO = GEN_ID(GEN_IC_QUESTIONARIOAVAL, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM IC_QUESTIONARIOAVAL WHERE COD_QUESTIONARIO = NEW.COD_QUESTIONARIO)) DO
      NEW.COD_QUESTIONARIO = GEN_ID(GEN_IC_QUESTIONARIOAVAL, 1);
  END
END^

CREATE OR ALTER TRIGGER IC_INICIENTIFICA_BI FOR IC_INICIENTIFICA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_INICIENTIFICA IS NULL) THEN
  BEGIN
    NEW.COD_INICIENTIFICA = GEN_ID(GEN_IC_INICIENTIFICA, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM IC_INICIENTIFICA WHERE COD_INICIENTIFICA = NEW.COD_INICIENTIFICA)) DO
      NEW.COD_INICIENTIFICA = GEN_ID(GEN_IC_INICIENTIFICA, 1);
  END
END^

CREATE OR ALTER TRIGGER IC_PLANOTRABALHO_BI FOR IC_PLANOTRABALHO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_PLANOTRABALHO IS NULL) THEN
  BEGIN
    NEW.COD_PLANOTRABALHO = GEN_ID(GEN_IC_PLANOTRABALHO, 1);
    -- rows copied with their own keys may already hold the next value
    WHILE (EXISTS(SELECT 1 FROM IC_PLANOTRABALHO WHERE COD_PLANOTRABALHO = NEW.COD_PLANOTRABALHO)) DO
      NEW.COD_PLANOTRABALHO = GEN_ID(GEN_IC_PLANOTRABALHO, 1);
  END
END^

/* ======================================================================
   Checksums of stored documents (MD5 of the stored bytes, 32 lower-case
   hexadecimal digits, as CRC_BLOB returns it for HEX and MD5)
   ====================================================================== */

CREATE OR ALTER TRIGGER PROJ_ARQUIVO_CRC FOR PROJ_ARQUIVO
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.CRC_MD5 = CRC_BLOB('HEX', 'MD5', NEW.ARQUIVO_RTF);
END^

CREATE OR ALTER TRIGGER PROJ_PLANOTRABALHO_CRC FOR PROJ_PLANOTRABALHO
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.CRC_MD5 = CRC_BLOB('HEX', 'MD5', NEW.ARQUIVO);
END^

CREATE OR ALTER TRIGGER PROJ_RELATORIO_CRC FOR PROJ_RELATORIO
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.CRC_MD5 = CRC_BLOB('HEX', 'MD5', NEW.ARQUIVO_RTF);
END^

/* ======================================================================
   What a sending may do now
   ====================================================================== */

/* The name of a period of a call, as the notices show it. */
CREATE OR ALTER FUNCTION NOME_PERIODO (COD_PERIODO INTEGER)
RETURNS VARCHAR(100)
AS
BEGIN
  RETURN CASE
    WHEN COD_PERIODO = 2 THEN 'Inscrição de Projetos'
    WHEN COD_PERIODO = 3 THEN 'Pré-Qualificação'
    WHEN COD_PERIODO = 25 THEN 'Renovação de Projetos e Planos de Trabalho'
    WHEN COD_PERIODO = 32 THEN 'Inscrição de Projetos de Extensão'
    WHEN COD_PERIODO = 33 THEN 'Inscrição de Projetos de Pesquisa sem Bolsa'
    WHEN COD_PERIODO IN (11, 12, 17, 18) THEN 'Envio de Relatórios'
    WHEN COD_PERIODO IN (13, 14, 21, 22) THEN 'Envio de Pareceres'
    WHEN COD_PERIODO = 9 THEN 'Recursos'
    WHEN COD_PERIODO = 31 THEN 'Classificação'
    ELSE 'Período ' || COD_PERIODO END;
END^

/* VERIFICA_PERMISSAO_EDITAL(project's central key (0: never sent),
   person, call): what a sending of the project under the call may do at
   the server's time, one row per period of the call open now (bounds
   included), in period-code order, with the operation of the sending
   window that serves it in FUNCAO:
     inscription (2, 32, 33), pre-qualification (3), renewal (25):
       ENVIAEXTENSAO for a call of modality 3, ENVIAIC for the others;
     holders' reports (11, 12, 17, 18): ENVIARELATORIO;
     advisors' opinions (13, 14, 21, 22): ENVIAPARECER;
   TIPO is 'P' (partial) for periods 11, 13, 17, 21 and 'F' (final) for
   12, 14, 18, 22, empty for the others.  Periods in which nothing is sent
   (appeals 9, classification 31) give no row.  When no sending period of
   the call is open, one row with FUNCAO = 'MENSAGEM' names in PERIODO the
   call's sending period that ended last ("... encerrado em dd/mm/aaaa"),
   or says that there is none; an unknown or inactive call gives no row.
   USUARIO and COD_PROJETO repeat the person and the project, DATA is the
   server time compared, DT_INI and DT_FIM the period's bounds. */
CREATE OR ALTER PROCEDURE VERIFICA_PERMISSAO_EDITAL (
  CDPROJETO              INTEGER,
  CDPESSOA               INTEGER,
  CDEDITAL               INTEGER)
RETURNS (
  COD_EDITAL             INTEGER,
  NUM_EDITAL             VARCHAR(50),
  COD_MODALIDADE         INTEGER,
  MODALIDADE             VARCHAR(250),
  COD_PERIODO            INTEGER,
  PERIODO                VARCHAR(250),
  USUARIO                INTEGER,
  DT_INI                 TIMESTAMP,
  DT_FIM                 TIMESTAMP,
  DATA                   TIMESTAMP,
  COD_PROJETO            INTEGER,
  FUNCAO                 VARCHAR(50),
  TIPO                   VARCHAR(10))
AS
DECLARE VARIABLE ACHOU INTEGER = 0;
BEGIN
  DATA = CURRENT_TIMESTAMP;
  USUARIO = CDPESSOA;
  COD_PROJETO = COALESCE(CDPROJETO, 0);
  SELECT E.COD_EDITAL, E.NUM_EDITAL, E.COD_MODALIDADE, M.DESCRICAO
    FROM GER_EDITAL E LEFT JOIN GER_MODALIDADE M ON M.COD_MODALIDADE = E.COD_MODALIDADE
   WHERE E.COD_EDITAL = :CDEDITAL AND E.ATIVO = 'S'
    INTO :COD_EDITAL, :NUM_EDITAL, :COD_MODALIDADE, :MODALIDADE;
  IF (COD_EDITAL IS NULL) THEN
    EXIT;
  FOR SELECT PE.COD_PERIODO, PE.DT_INICIO, PE.DT_FIM
        FROM GER_PERIODOXEDITAL PE
       WHERE PE.COD_EDITAL = :CDEDITAL
         AND PE.COD_PERIODO IN (2, 3, 25, 32, 33, 11, 12, 17, 18, 13, 14, 21, 22)
         AND :DATA BETWEEN PE.DT_INICIO AND PE.DT_FIM
       ORDER BY PE.COD_PERIODO
        INTO :COD_PERIODO, :DT_INI, :DT_FIM
  DO BEGIN
    PERIODO = NOME_PERIODO(COD_PERIODO);
    FUNCAO = TRIM(CASE
      WHEN COD_PERIODO IN (11, 12, 17, 18) THEN 'ENVIARELATORIO'
      WHEN COD_PERIODO IN (13, 14, 21, 22) THEN 'ENVIAPARECER'
      WHEN COD_MODALIDADE = 3 THEN 'ENVIAEXTENSAO'
      ELSE 'ENVIAIC' END);
    TIPO = TRIM(CASE
      WHEN COD_PERIODO IN (11, 13, 17, 21) THEN 'P'
      WHEN COD_PERIODO IN (12, 14, 18, 22) THEN 'F'
      ELSE '' END);
    ACHOU = 1;
    SUSPEND;
  END
  IF (ACHOU = 0) THEN
  BEGIN
    COD_PERIODO = NULL;
    DT_INI = NULL;
    DT_FIM = NULL;
    SELECT FIRST 1 PE.COD_PERIODO, PE.DT_INICIO, PE.DT_FIM
      FROM GER_PERIODOXEDITAL PE
     WHERE PE.COD_EDITAL = :CDEDITAL
       AND PE.COD_PERIODO IN (2, 3, 25, 32, 33, 11, 12, 17, 18, 13, 14, 21, 22)
       AND PE.DT_FIM < :DATA
     ORDER BY PE.DT_FIM DESC
      INTO :COD_PERIODO, :DT_INI, :DT_FIM;
    IF (COD_PERIODO IS NULL) THEN
      PERIODO = 'Não existe período para envio de Dados à Reitoria ativo';
    ELSE
      PERIODO = 'Período de ' || NOME_PERIODO(COD_PERIODO) || ' encerrado em '
             || LPAD(EXTRACT(DAY FROM DT_FIM), 2, '0') || '/' || LPAD(EXTRACT(MONTH FROM DT_FIM), 2, '0')
             || '/' || EXTRACT(YEAR FROM DT_FIM) || '.';
    COD_PERIODO = COALESCE(COD_PERIODO, 0);
    FUNCAO = 'MENSAGEM';
    TIPO = '';
    SUSPEND;
  END
END^

/* ENV_PARECER_RELATORIO(project's central key): the newest call of the
   project (its PROJ_EDITAL rows) with a report or opinion period open at
   the server's time, with its number, modality and report type TIPOREL
   ('P' partial: periods 11, 13, 17, 21; 'F' final: 12, 14, 18, 22); no row
   when there is none. */
CREATE OR ALTER PROCEDURE ENV_PARECER_RELATORIO (
  CDPROJETO              INTEGER)
RETURNS (
  COD_EDITAL             INTEGER,
  NUM_EDITAL             VARCHAR(50),
  COD_MODALIDADE         INTEGER,
  TIPOREL                VARCHAR(10))
AS
DECLARE VARIABLE PERIODO INTEGER;
BEGIN
  SELECT FIRST 1 E.COD_EDITAL, E.NUM_EDITAL, E.COD_MODALIDADE, PE.COD_PERIODO
    FROM PROJ_EDITAL P
    JOIN GER_EDITAL E ON E.COD_EDITAL = P.COD_EDITAL
    JOIN GER_PERIODOXEDITAL PE ON PE.COD_EDITAL = E.COD_EDITAL
   WHERE P.COD_PROJETO = :CDPROJETO
     AND PE.COD_PERIODO IN (11, 12, 17, 18, 13, 14, 21, 22)
     AND CURRENT_TIMESTAMP BETWEEN PE.DT_INICIO AND PE.DT_FIM
   ORDER BY E.COD_EDITAL DESC, PE.COD_PERIODO
    INTO :COD_EDITAL, :NUM_EDITAL, :COD_MODALIDADE, :PERIODO;
  IF (COD_EDITAL IS NULL) THEN
    EXIT;
  TIPOREL = CASE WHEN PERIODO IN (11, 13, 17, 21) THEN 'P' ELSE 'F' END;
  SUSPEND;
END^

/* GRID_RECEBE_PROJETOS(person): the active projects the person may
   receive, one row each: those he coordinates ('Orientador Principal'),
   those in which he is another advisor ('Projeto "Guarda-Chuva"') and those
   in which he is an active scholarship holder ('Bolsista'), the first role
   found in that order.  SITUACAO is 'Implementado' when the project has an
   active situation of type 4, else 'Enviado'; MODALIDADE the description of
   its (highest) modality; DATAHORA_IMP the time of its last sending.
   Ordered by title. */
CREATE OR ALTER PROCEDURE GRID_RECEBE_PROJETOS (
  CDPESSOA               INTEGER)
RETURNS (
  COD_PROJETO            INTEGER,
  TITULO                 VARCHAR(500),
  SITUACAO               VARCHAR(100),
  TIPOPROJETO            VARCHAR(100),
  DATAHORA_IMP           TIMESTAMP,
  MODALIDADE             VARCHAR(250))
AS
BEGIN
  FOR SELECT P.COD_PROJETO, P.TITULO, P.DATAHORA_IMP,
             TRIM(CASE WHEN P.COD_PESSOA = :CDPESSOA THEN 'Orientador Principal'
                  WHEN EXISTS (SELECT 1 FROM PROJ_ORIENTADORXPROJETO O
                                WHERE O.COD_PROJETO = P.COD_PROJETO AND O.COD_PESSOA = :CDPESSOA)
                  THEN 'Projeto "Guarda-Chuva"'
                  ELSE 'Bolsista' END),
             TRIM(CASE WHEN EXISTS (SELECT 1 FROM PROJ_SITUACAOPROJETO S
                                WHERE S.COD_PROJETO = P.COD_PROJETO AND S.ATIVO = 'S' AND S.COD_TIPOSITUACAO = 4)
                  THEN 'Implementado' ELSE 'Enviado' END),
             (SELECT G.DESCRICAO FROM GER_MODALIDADE G
               WHERE G.COD_MODALIDADE = (SELECT MAX(M.COD_MODALIDADE) FROM PROJ_MODALIDADE M
                                          WHERE M.COD_PROJETO = P.COD_PROJETO))
        FROM PROJ_PROJETOS P
       WHERE P.ATIVO = 'S'
         AND (P.COD_PESSOA = :CDPESSOA
              OR EXISTS (SELECT 1 FROM PROJ_ORIENTADORXPROJETO O
                          WHERE O.COD_PROJETO = P.COD_PROJETO AND O.COD_PESSOA = :CDPESSOA)
              OR EXISTS (SELECT 1 FROM PROJ_BOLSISTAXPROJETO B
                          WHERE B.COD_PROJETO = P.COD_PROJETO AND B.COD_PESSOA = :CDPESSOA AND B.ATIVO = 'S'))
       ORDER BY P.TITULO
        INTO :COD_PROJETO, :TITULO, :DATAHORA_IMP, :TIPOPROJETO, :SITUACAO, :MODALIDADE
  DO
    SUSPEND;
END^

SET TERM ; ^

/* ======================================================================
   Scholarship-holder nomination

   When the work plans of an advisor's projects have been granted
   scholarships, the advisor names, during the nomination period of the
   call, the student who holds each scholarship and the weekly hours the
   student dedicates to the project.  The nominations are the rows of
   PROJ_BOLSISTAXPROJETO; a plan has at most one active nomination, the
   ones it replaced stay as inactive rows (ATIVO = 'N').

   The nomination period of a call is its GER_PERIODOXEDITAL row with
   COD_PERIODO = 35, bounds included, against the server's time.
   ====================================================================== */

/* Scholarships granted to work plans: the plan COD_PLANOTRABALHO of the
   project COD_PROJETO won, in the call COD_EDITAL, a scholarship of the
   funding source COD_FINANCIAMENTO, for activities from DT_INI_ATIV to
   DT_FIM_ATIV.  Written by the university when the results are out; an
   inactive row (ATIVO = 'N') is a grant withdrawn. */
CREATE TABLE PROJ_BOLSACONCEDIDA (
  COD_BOLSACONCEDIDA     INTEGER NOT NULL,
  COD_PROJETO            INTEGER,
  COD_PLANOTRABALHO      INTEGER,
  COD_EDITAL             INTEGER,
  COD_FINANCIAMENTO      INTEGER,
  DT_INI_ATIV            DATE,
  DT_FIM_ATIV            DATE,
  ATIVO                  CHAR(1) DEFAULT 'S',
  CONSTRAINT PK_PROJ_BOLSACONCEDIDA PRIMARY KEY (COD_BOLSACONCEDIDA)
);
CREATE INDEX PROJ_BOLSACONCEDIDA_PLANO ON PROJ_BOLSACONCEDIDA (COD_PLANOTRABALHO);

CREATE SEQUENCE GEN_PROJ_BOLSACONCEDIDA;

/* Raised by INS_UPD_INDICACAOBOLSISTA when it refuses a nomination; the
   text says why. */
CREATE EXCEPTION INDICACAO_RECUSADA 'Indicação de Bolsista recusada.';

SET TERM ^ ;

CREATE OR ALTER TRIGGER PROJ_BOLSACONCEDIDA_BI FOR PROJ_BOLSACONCEDIDA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_BOLSACONCEDIDA IS NULL) THEN
  BEGIN
    NEW.COD_BOLSACONCEDIDA = GEN_ID(GEN_PROJ_BOLSACONCEDIDA, 1);
    WHILE (EXISTS(SELECT 1 FROM PROJ_BOLSACONCEDIDA WHERE COD_BOLSACONCEDIDA = NEW.COD_BOLSACONCEDIDA)) DO
      NEW.COD_BOLSACONCEDIDA = GEN_ID(GEN_PROJ_BOLSACONCEDIDA, 1);
  END
END^

/* INDICA_BOLSISTA(person): the plans that may receive a nomination now,
   one row per active grant (PROJ_BOLSACONCEDIDA) on an active plan of an
   active project that the person coordinates or whose plan the person
   presents, whose call has its nomination period (35) open at the
   server's time.  Nothing at all outside the period.
     COD_PROJETO, TITULO_PROJETO     the project
     COD_PLANO, TITULO_PLANO         the plan
     NUM_EDITAL, MODALIDADE          the grant's call and its modality
     COD_FINANCIAMENTO, FINANCIAMENTO the funding source and its name
     DT_INI_ATIV, DT_FIM_ATIV        the activity period of the grant
     COD_CAMPUS, CAMPUS              the plan's campus (where the students
                                     offered study) and its name
     PESQUISADOR                     the advisor: the full name of the
                                     plan's professor, else the coordinator
   Ordered by call number, project and plan. */
CREATE OR ALTER PROCEDURE INDICA_BOLSISTA (
  COD_PESSOA             INTEGER)
RETURNS (
  COD_PROJETO            INTEGER,
  TITULO_PROJETO         VARCHAR(500),
  COD_PLANO              INTEGER,
  TITULO_PLANO           VARCHAR(500),
  NUM_EDITAL             VARCHAR(50),
  MODALIDADE             VARCHAR(250),
  FINANCIAMENTO          VARCHAR(250),
  COD_FINANCIAMENTO      INTEGER,
  DT_INI_ATIV            DATE,
  DT_FIM_ATIV            DATE,
  COD_CAMPUS             INTEGER,
  CAMPUS                 VARCHAR(250),
  PESQUISADOR            VARCHAR(300))
AS
BEGIN
  FOR SELECT P.COD_PROJETO, P.TITULO, PL.COD_PLANOTRABALHO, PL.TITULO, E.NUM_EDITAL, M.DESCRICAO,
             F.DESCRICAO, B.COD_FINANCIAMENTO, B.DT_INI_ATIV, B.DT_FIM_ATIV, PL.COD_INSTITUICAO,
             I.NOME_INSTITUICAO, ORI.NOMECOMPLETO
        FROM PROJ_BOLSACONCEDIDA B
        JOIN PROJ_PLANOTRABALHO PL ON PL.COD_PLANOTRABALHO = B.COD_PLANOTRABALHO
        JOIN PROJ_PROJETOS P ON P.COD_PROJETO = PL.COD_PROJETO
        JOIN GER_EDITAL E ON E.COD_EDITAL = B.COD_EDITAL
        LEFT JOIN GER_MODALIDADE M ON M.COD_MODALIDADE = E.COD_MODALIDADE
        LEFT JOIN GER_FINANCIAMENTO F ON F.COD_FINANCIAMENTO = B.COD_FINANCIAMENTO
        LEFT JOIN GER_INSTITUICAO I ON I.COD_INSTITUICAO = PL.COD_INSTITUICAO
        LEFT JOIN GER_PESSOA ORI ON ORI.COD_PESSOA = COALESCE(NULLIF(PL.COD_PESSOA, 0), P.COD_PESSOA)
       WHERE B.ATIVO = 'S'
         AND P.ATIVO = 'S'
         AND COALESCE(PL.ATIVO, 'S') = 'S'
         AND (P.COD_PESSOA = :COD_PESSOA OR PL.COD_PESSOA = :COD_PESSOA)
         AND EXISTS (SELECT 1 FROM GER_PERIODOXEDITAL PE
                      WHERE PE.COD_EDITAL = B.COD_EDITAL AND PE.COD_PERIODO = 35
                        AND CURRENT_TIMESTAMP BETWEEN PE.DT_INICIO AND PE.DT_FIM)
       ORDER BY E.NUM_EDITAL, P.COD_PROJETO, PL.COD_PLANOTRABALHO
        INTO :COD_PROJETO, :TITULO_PROJETO, :COD_PLANO, :TITULO_PLANO, :NUM_EDITAL, :MODALIDADE,
             :FINANCIAMENTO, :COD_FINANCIAMENTO, :DT_INI_ATIV, :DT_FIM_ATIV, :COD_CAMPUS, :CAMPUS, :PESQUISADOR
  DO
    SUSPEND;
END^

/* INDICACOES_ANTERIORES(person): every nomination of the person as a
   holder, the current ones (ATIVO 'S') and those replaced since ('N'), one
   row each: the plan's call NUM_EDITAL and its MODALIDADE, the project
   (COD_PROJETO, TITULO_PROJETO), the plan (COD_PLANO, TITULO_PLANO), the
   advisor ORIENTADOR (the plan's professor, else the coordinator), the
   weekly hours CARGAHORARIA and the activity period.  Ordered by call
   number, project and plan; nothing for 0 or a person never nominated. */
CREATE OR ALTER PROCEDURE INDICACOES_ANTERIORES (
  COD_PESSOA             INTEGER)
RETURNS (
  NUM_EDITAL             VARCHAR(50),
  MODALIDADE             VARCHAR(250),
  COD_PROJETO            INTEGER,
  TITULO_PROJETO         VARCHAR(500),
  COD_PLANO              INTEGER,
  TITULO_PLANO           VARCHAR(500),
  ORIENTADOR             VARCHAR(300),
  CARGAHORARIA           INTEGER,
  DT_INI_ATIVIDADES      DATE,
  DT_FIM_ATIVIDADES      DATE,
  ATIVO                  CHAR(1))
AS
BEGIN
  FOR SELECT E.NUM_EDITAL, M.DESCRICAO, P.COD_PROJETO, P.TITULO, PL.COD_PLANOTRABALHO, PL.TITULO,
             ORI.NOMECOMPLETO, B.CARGAHORARIA, B.DT_INI_ATIVIDADES, B.DT_FIM_ATIVIDADES, B.ATIVO
        FROM PROJ_BOLSISTAXPROJETO B
        JOIN PROJ_PLANOTRABALHO PL ON PL.COD_PLANOTRABALHO = B.COD_PLANOTRABALHO
        JOIN PROJ_PROJETOS P ON P.COD_PROJETO = PL.COD_PROJETO
        LEFT JOIN GER_EDITAL E ON E.COD_EDITAL = PL.COD_EDITAL
        LEFT JOIN GER_MODALIDADE M ON M.COD_MODALIDADE = E.COD_MODALIDADE
        LEFT JOIN GER_PESSOA ORI ON ORI.COD_PESSOA = COALESCE(NULLIF(PL.COD_PESSOA, 0), P.COD_PESSOA)
       WHERE B.COD_PESSOA = :COD_PESSOA
       ORDER BY E.NUM_EDITAL, P.COD_PROJETO, PL.COD_PLANOTRABALHO, B.COD_BOLSISTAXPROJETO
        INTO :NUM_EDITAL, :MODALIDADE, :COD_PROJETO, :TITULO_PROJETO, :COD_PLANO, :TITULO_PLANO,
             :ORIENTADOR, :CARGAHORARIA, :DT_INI_ATIVIDADES, :DT_FIM_ATIVIDADES, :ATIVO
  DO
    SUSPEND;
END^

/* INS_UPD_INDICACAOBOLSISTA(project, plan, student, funding source,
   activity start and end, weekly hours): records the nomination of the
   plan, all of it or nothing (one statement of the caller's transaction).
   Refused with INDICACAO_RECUSADA, writing nothing, when the hours are
   not 1 to 40, when the plan of the project has no active grant whose
   call is in its nomination period now, or when the student has no
   ALU_ALUNO row on the plan's campus.  The plan's grant row is locked
   first, so that two machines nominating for the same plan at once do not
   both write: the second gets a lock conflict.  Then the plan's active
   nominations of other students are deactivated (ATIVO 'N', kept as
   history), and the student's active nomination of the plan is updated
   (funding, activity dates, hours, DATAHORA_IMP) or, when there is none, a
   new active one inserted (APROVADO 'N', key from its trigger).  A plan
   keeps exactly one active nomination. */
CREATE OR ALTER PROCEDURE INS_UPD_INDICACAOBOLSISTA (
  COD_PROJETO            INTEGER,
  COD_PLANO              INTEGER,
  COD_PESSOA             INTEGER,
  COD_FINANCIAMENTO      INTEGER,
  DT_INI_ATIVIDADES      DATE,
  DT_FIM_ATIVIDADES      DATE,
  CARGAHORARIA           INTEGER)
AS
DECLARE VARIABLE CAMPUS INTEGER;
DECLARE VARIABLE ATUAL INTEGER;
BEGIN
  IF (CARGAHORARIA IS NULL OR CARGAHORARIA < 1 OR CARGAHORARIA > 40) THEN
    EXCEPTION INDICACAO_RECUSADA 'A Carga Horária não pode ser Zero ou superior a 40 horas!';
  IF (NOT EXISTS (SELECT 1 FROM PROJ_BOLSACONCEDIDA B
                   WHERE B.COD_PROJETO = :COD_PROJETO AND B.COD_PLANOTRABALHO = :COD_PLANO AND B.ATIVO = 'S'
                     AND EXISTS (SELECT 1 FROM GER_PERIODOXEDITAL PE
                                  WHERE PE.COD_EDITAL = B.COD_EDITAL AND PE.COD_PERIODO = 35
                                    AND CURRENT_TIMESTAMP BETWEEN PE.DT_INICIO AND PE.DT_FIM))) THEN
    EXCEPTION INDICACAO_RECUSADA 'O Período para Indicação de Bolsistas está Fora do Prazo!';
  SELECT PL.COD_INSTITUICAO FROM PROJ_PLANOTRABALHO PL WHERE PL.COD_PLANOTRABALHO = :COD_PLANO INTO :CAMPUS;
  IF (NOT EXISTS (SELECT 1 FROM ALU_ALUNO A WHERE A.COD_PESSOA = :COD_PESSOA AND A.COD_INSTITUICAO = :CAMPUS)) THEN
    EXCEPTION INDICACAO_RECUSADA 'O Bolsista indicado não é aluno da unidade do Plano de Trabalho.';

  /* the lock: an update of the grant that changes nothing */
  UPDATE PROJ_BOLSACONCEDIDA B SET B.ATIVO = B.ATIVO
   WHERE B.COD_PROJETO = :COD_PROJETO AND B.COD_PLANOTRABALHO = :COD_PLANO AND B.ATIVO = 'S';

  UPDATE PROJ_BOLSISTAXPROJETO B SET B.ATIVO = 'N'
   WHERE B.COD_PLANOTRABALHO = :COD_PLANO AND B.ATIVO = 'S' AND B.COD_PESSOA <> :COD_PESSOA;

  ATUAL = NULL;
  SELECT FIRST 1 B.COD_BOLSISTAXPROJETO FROM PROJ_BOLSISTAXPROJETO B
   WHERE B.COD_PLANOTRABALHO = :COD_PLANO AND B.COD_PESSOA = :COD_PESSOA AND B.ATIVO = 'S'
   ORDER BY B.COD_BOLSISTAXPROJETO DESC
    INTO :ATUAL;
  IF (ATUAL IS NULL) THEN
    INSERT INTO PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, COD_FINANCIAMENTO,
                                       DT_INI_ATIVIDADES, DT_FIM_ATIVIDADES, CARGAHORARIA, APROVADO, ATIVO,
                                       DATAHORA_IMP)
      VALUES (:COD_PROJETO, :COD_PLANO, :COD_PESSOA, :COD_FINANCIAMENTO, :DT_INI_ATIVIDADES,
              :DT_FIM_ATIVIDADES, :CARGAHORARIA, 'N', 'S', CURRENT_TIMESTAMP);
  ELSE
  BEGIN
    UPDATE PROJ_BOLSISTAXPROJETO B
       SET B.COD_PROJETO = :COD_PROJETO, B.COD_FINANCIAMENTO = :COD_FINANCIAMENTO,
           B.DT_INI_ATIVIDADES = :DT_INI_ATIVIDADES, B.DT_FIM_ATIVIDADES = :DT_FIM_ATIVIDADES,
           B.CARGAHORARIA = :CARGAHORARIA, B.DATAHORA_IMP = CURRENT_TIMESTAMP
     WHERE B.COD_BOLSISTAXPROJETO = :ATUAL;
    /* an older duplicate of the same student, if any, is history */
    UPDATE PROJ_BOLSISTAXPROJETO B SET B.ATIVO = 'N'
     WHERE B.COD_PLANOTRABALHO = :COD_PLANO AND B.ATIVO = 'S' AND B.COD_BOLSISTAXPROJETO <> :ATUAL;
  END
END^

SET TERM ; ^

/* ======================================================================
   Holders' reports and advisors' opinions received from the clients
   ====================================================================== */

SET TERM ^ ;

/* INS_UPD_RELATORIOBOLSISTA(report's central key (0: not known), project's
   central key, plan's central key, holder, abstract, document, checksum the
   client computed, report type, active flag, keywords): stores a holder's
   report and returns one row.
   The report stored is, in this order: the row with the central key given,
   when there is one; else the holder's active report of the same plan and
   type (a sending repeated after a fault that lost the key on the client's
   side finds the report it stored before); else a new row, keyed by the
   table's trigger.  Every column given is written; CRC_MD5 is kept by the
   checksum trigger from the stored document, never taken from the client.
   Returns COD_RELATORIO_IMP, the report's central key; CRC_ARQ, the MD5 of
   the document as stored here (CRC_BLOB of the stored bytes, read back
   after the write: it equals the client's checksum exactly when the bytes
   arrived and were kept unchanged); CRC, the checksum the client sent, for
   the client's log when the two differ.  Nothing is committed here: the
   client compares CRC_ARQ with its own checksum and commits or rolls back
   the whole report. */
CREATE OR ALTER PROCEDURE INS_UPD_RELATORIOBOLSISTA (
  COD_RELATORIO          INTEGER,
  COD_PROJETO            INTEGER,
  COD_PLANO              INTEGER,
  COD_PESSOA             INTEGER,
  RESUMO                 BLOB SUB_TYPE TEXT,
  ARQUIVO_RTF            BLOB SUB_TYPE 0,
  CRC_MD5                VARCHAR(64),
  TIPORELATORIO          VARCHAR(50),
  ATIVO                  CHAR(1),
  PALAVRAS_CHAVE         VARCHAR(1000))
RETURNS (
  COD_RELATORIO_IMP      INTEGER,
  CRC_ARQ                VARCHAR(64),
  CRC                    VARCHAR(64))
AS
BEGIN
  COD_RELATORIO_IMP = NULL;
  IF (COALESCE(:COD_RELATORIO, 0) > 0) THEN
    SELECT R.COD_RELATORIO FROM PROJ_RELATORIO R WHERE R.COD_RELATORIO = :COD_RELATORIO
      INTO :COD_RELATORIO_IMP;
  IF (COD_RELATORIO_IMP IS NULL) THEN
    SELECT FIRST 1 R.COD_RELATORIO FROM PROJ_RELATORIO R
     WHERE R.COD_PLANOTRABALHO = :COD_PLANO AND R.COD_PESSOA = :COD_PESSOA
       AND R.TIPORELATORIO = :TIPORELATORIO AND R.ATIVO = 'S'
     ORDER BY R.COD_RELATORIO DESC
      INTO :COD_RELATORIO_IMP;
  IF (COD_RELATORIO_IMP IS NULL) THEN
    INSERT INTO PROJ_RELATORIO (COD_RELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, ATIVO,
                                RESUMO, PALAVRAS_CHAVE, ARQUIVO_RTF, DATAHORA_IMP)
      VALUES (NULL, :COD_PROJETO, :COD_PLANO, :COD_PESSOA, :TIPORELATORIO, COALESCE(:ATIVO, 'S'),
              :RESUMO, :PALAVRAS_CHAVE, :ARQUIVO_RTF, CURRENT_TIMESTAMP)
      RETURNING COD_RELATORIO INTO :COD_RELATORIO_IMP;
  ELSE
    UPDATE PROJ_RELATORIO R
       SET R.COD_PROJETO = :COD_PROJETO, R.COD_PLANOTRABALHO = :COD_PLANO, R.COD_PESSOA = :COD_PESSOA,
           R.TIPORELATORIO = :TIPORELATORIO, R.ATIVO = COALESCE(:ATIVO, 'S'), R.RESUMO = :RESUMO,
           R.PALAVRAS_CHAVE = :PALAVRAS_CHAVE, R.ARQUIVO_RTF = :ARQUIVO_RTF, R.DATAHORA_IMP = CURRENT_TIMESTAMP
     WHERE R.COD_RELATORIO = :COD_RELATORIO_IMP;
  SELECT CRC_BLOB('HEX', 'MD5', R.ARQUIVO_RTF) FROM PROJ_RELATORIO R WHERE R.COD_RELATORIO = :COD_RELATORIO_IMP
    INTO :CRC_ARQ;
  CRC = TRIM(COALESCE(:CRC_MD5, ''));
  SUSPEND;
END^

/* INS_UPD_PARECER(opinion's central key (0: not known), project's central
   key, plan's central key, advisor, report's central key, opinion text,
   active flag): stores an advisor's opinion on a report and returns its
   central key in COD_PARECER_IMP.  The opinion stored is the row with the
   central key given, when there is one; else the advisor's active opinion
   on the same report (a repeated sending updates it instead of adding a
   second one); else a new row, keyed by the table's trigger.  Nothing is
   committed here. */
CREATE OR ALTER PROCEDURE INS_UPD_PARECER (
  COD_PARECER            INTEGER,
  COD_PROJETO            INTEGER,
  COD_PLANOTRABALHO      INTEGER,
  COD_PESSOA             INTEGER,
  COD_RELATORIO          INTEGER,
  PARECER                BLOB SUB_TYPE TEXT,
  ATIVO                  CHAR(1))
RETURNS (
  COD_PARECER_IMP        INTEGER)
AS
BEGIN
  COD_PARECER_IMP = NULL;
  IF (COALESCE(:COD_PARECER, 0) > 0) THEN
    SELECT P.COD_PARECERELATORIO FROM PROJ_PARECERRELATORIO P WHERE P.COD_PARECERELATORIO = :COD_PARECER
      INTO :COD_PARECER_IMP;
  IF (COD_PARECER_IMP IS NULL) THEN
    SELECT FIRST 1 P.COD_PARECERELATORIO FROM PROJ_PARECERRELATORIO P
     WHERE P.COD_RELATORIO = :COD_RELATORIO AND P.COD_AVALIADOR = :COD_PESSOA AND P.ATIVO = 'S'
     ORDER BY P.COD_PARECERELATORIO DESC
      INTO :COD_PARECER_IMP;
  IF (COD_PARECER_IMP IS NULL) THEN
    INSERT INTO PROJ_PARECERRELATORIO (COD_PARECERELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO,
                                       COD_AVALIADOR, PARECER, ATIVO, DATAHORA_IMP)
      VALUES (NULL, :COD_PROJETO, :COD_PLANOTRABALHO, :COD_RELATORIO, :COD_PESSOA, :PARECER, COALESCE(:ATIVO, 'S'),
              CURRENT_TIMESTAMP)
      RETURNING COD_PARECERELATORIO INTO :COD_PARECER_IMP;
  ELSE
    UPDATE PROJ_PARECERRELATORIO P
       SET P.COD_PROJETO = :COD_PROJETO, P.COD_PLANOTRABALHO = :COD_PLANOTRABALHO, P.COD_RELATORIO = :COD_RELATORIO,
           P.COD_AVALIADOR = :COD_PESSOA, P.PARECER = :PARECER, P.ATIVO = COALESCE(:ATIVO, 'S'),
           P.DATAHORA_IMP = CURRENT_TIMESTAMP
     WHERE P.COD_PARECERELATORIO = :COD_PARECER_IMP;
  SUSPEND;
END^

SET TERM ; ^
