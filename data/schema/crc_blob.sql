-- CRC_BLOB(formato, algoritmo, conteudo): lower-case hex MD5 of the blob's bytes.
-- Implemented in the UDR module talvo_udr (plugins/udr/libtalvo_udr.so).
-- The blob parameter is binary so text blobs are hashed byte for byte, with no
-- character set conversion.
CREATE OR ALTER FUNCTION CRC_BLOB (
  FORMATO VARCHAR(10),
  ALGORITMO VARCHAR(10),
  CONTEUDO BLOB SUB_TYPE 0
) RETURNS VARCHAR(32) CHARACTER SET ASCII
  EXTERNAL NAME 'talvo_udr!crc_blob'
  ENGINE UDR;
