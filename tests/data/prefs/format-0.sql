-- A store as the game wrote it before the file carried its format number.
PRAGMA page_size=1024;
PRAGMA journal_mode=WAL;
CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
INSERT INTO prefs VALUES('LinearLevelIndex', 0, 12);
INSERT INTO prefs VALUES('FullyCompletedLevelCount', 0, 11);
INSERT INTO prefs VALUES('MainWallet', 1, 1520.5);
INSERT INTO prefs VALUES('IsSoundEnabled', 0, 0);
INSERT INTO prefs VALUES('LastOfferShown', 2, 'DoubleIncome');
