/*
  demo-projetos.sql - a project already at the university, for the demo of
  the receiving window (not used by the tests, which make their own).

  joao's research project of last year's PIBIC call (005), sent and
  implemented, with one work plan held by rafael: on a fresh machine joao
  receives the whole project, rafael receives it with his plan to report on.
  Call 005 has its report and opinion periods open (demo.sql): rafael writes
  and sends his report on the plan, and joao, who coordinates the project
  and advises him, his opinion on it.
  Run after demo.sql on the central database.
*/

INSERT INTO PROJ_PROJETOS (COD_PROJETO, TITULO, SUBTITULO, COD_PESSOA, COD_INSTITUICAO, COD_GRUPOPESQUISA,
  COD_LINHAPESQUISA, COD_AREACONHECIMENTO, COD_GAREACONHECIMENTO, COD_SAREACONHECIMENTO, DT_INICIO, DT_TERMINO,
  ATIVO, CARGAHORARIA, DATAHORA_IMP)
  VALUES (1, 'Qualidade da água das nascentes do Vale Verde', 'Monitoramento participativo com escolas', 1, 1,
          0, 0, 0, 0, 0, CURRENT_DATE - 300, CURRENT_DATE + 65, 'S', '10', CURRENT_TIMESTAMP - 300);
INSERT INTO PROJ_ARQUIVO (COD_ARQUIVO, COD_PROJETO, RESUMO, PALAVRASCHAVE, ARQUIVO_RTF, DATAHORA_IMP)
  VALUES (1, 1, 'Monitoramento da qualidade da água de nascentes com estudantes da rede pública.',
          'água, nascentes, educação ambiental',
          '{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Projeto: qualidade da \''e1gua das nascentes.\par}',
          CURRENT_TIMESTAMP - 300);
INSERT INTO PROJ_MODALIDADE (COD_MODALIDADEXPROJETO, COD_PROJETO, COD_MODALIDADE, DATAHORA_IMP)
  VALUES (1, 1, 1, CURRENT_TIMESTAMP - 300);
INSERT INTO PROJ_EDITAL (COD_PROJEDITAL, COD_PROJETO, COD_EDITAL, ATIVO) VALUES (1, 1, 5, 'S');
INSERT INTO PROJ_FINANCIAMENTO (COD_PROJETO, COD_FINANCIAMENTO, COD_EDITAL, EDITAL) VALUES (1, 1, 5, '');
INSERT INTO PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, ARQUIVO, COD_PESSOA,
  COD_INSTITUICAO, ATIVO)
  VALUES (1, 1, 5, 'Coleta e análise das amostras',
          '{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Plano: coleta mensal e an\''e1lise das amostras.\par}', 1, 1, 'S');
INSERT INTO PROJ_BOLSISTAXPROJETO (COD_BOLSISTAXPROJETO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA,
  COD_FINANCIAMENTO, DT_INI_ATIVIDADES, DT_FIM_ATIVIDADES, CARGAHORARIA, APROVADO, ATIVO, DATAHORA_IMP)
  VALUES (1, 1, 1, 10, 1, CURRENT_DATE - 270, CURRENT_DATE + 65, 20, 'S', 'S', CURRENT_TIMESTAMP - 270);
INSERT INTO PROJ_SITUACAOPROJETO (COD_SITUACAO, COD_PROJETO, COD_PLANOTRABALHO, DT_SITUACAO, COD_EDITAL,
  COD_TIPOSITUACAO, TIPOPROJETO, ATIVO)
  VALUES (1, 1, 1, CURRENT_TIMESTAMP - 280, 5, 4, 0, 'S');

ALTER SEQUENCE PROJ_COD_PROJETO_GEN RESTART WITH 100;
ALTER SEQUENCE PROJ_COD_PLANOTRABALHO_GEN RESTART WITH 100;
ALTER SEQUENCE PROJ_COD_BOLSISTAXPROJETO_GEN RESTART WITH 100;
ALTER SEQUENCE GEN_PROJ_ARQUIVO RESTART WITH 100;
ALTER SEQUENCE GEN_PROJ_EDITAL RESTART WITH 100;
ALTER SEQUENCE GEN_PROJ_MODALIDADE RESTART WITH 100;
ALTER SEQUENCE GEN_PROJ_SITUACAOPROJETO RESTART WITH 100;
COMMIT;
