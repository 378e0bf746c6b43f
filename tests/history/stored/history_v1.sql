-- A history file of schema 1 (before notes), as padbench wrote it: one report-rate run of a pad
-- timed by its stick, when runs had no method yet.
CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT,finished_at TEXT NOT NULL,kind TEXT NOT NULL,pad_name TEXT NOT NULL,pad_identity TEXT NOT NULL,method TEXT NOT NULL,sample_count INTEGER NOT NULL,figures TEXT NOT NULL,samples TEXT NOT NULL);
CREATE INDEX runs_by_time ON runs (finished_at);
INSERT INTO runs VALUES (7, '2025-11-02T20:01:02.345Z', 'pollrate', 'Pad A', 'pad-a', '', 3, '{"rateHz":250,"meanMs":4,"minMs":3.9,"maxMs":4.1,"outliers":0}', '[4,3.9,4.1]');
PRAGMA user_version = 1;
