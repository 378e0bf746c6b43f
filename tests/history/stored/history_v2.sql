-- A history file of schema 2, as padbench wrote it before the median figures and the details:
-- a report-rate run by the stick with a lost report (5 ms) and a burst (0.02 ms), one timed at
-- rest on both clocks (its pad clock's intervals were not kept), a pace run, a stick check and a
-- button check.
CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT,finished_at TEXT NOT NULL,kind TEXT NOT NULL,pad_name TEXT NOT NULL,pad_identity TEXT NOT NULL,method TEXT NOT NULL,sample_count INTEGER NOT NULL,figures TEXT NOT NULL,samples TEXT NOT NULL);
CREATE INDEX runs_by_time ON runs (finished_at);
ALTER TABLE runs ADD COLUMN note TEXT NOT NULL DEFAULT '';
INSERT INTO runs VALUES (1, '2026-02-01T10:00:00.000Z', 'pollrate', 'Pad A', 'pad-a', 'stick', 12, '{"maxMs":5,"meanMs":1.2516666666666667,"minMs":0.02,"outliers":1,"rateHz":798.9347536617843,"received":12}', '[1,1,1,1,5,1,1,1,1,1,0.02,1]', 'USB');
INSERT INTO runs VALUES (2, '2026-02-01T10:05:00.000Z', 'pollrate', 'Wireless Controller', 'pad-ds4', 'sensor', 6, '{"clockDifferenceSdMs":0.012,"maxMs":2.01,"meanMs":2,"minMs":1.99,"outliers":0,"padClockRateHz":500.0000000001,"rateHz":500,"received":6}', '[2,1.99,2.01,2,2,2]', '');
INSERT INTO runs VALUES (3, '2026-02-01T10:10:00.000Z', 'pace', 'Pad A', 'pad-a', 'lsY', 4, '{"avgPace":5,"maxPace":8,"minPace":4,"singleLevel":8192,"singleLevelAvg":6554}', '[[100,0,100,0,0,0.5],[4,0,104,0,0,0.25],[4,0,104,0,0,0],[8,0,96,0,0,1.125]]', '');
INSERT INTO runs VALUES (4, '2026-02-01T10:15:00.000Z', 'stick', 'Pad A', 'pad-a', 'left', 36, '{"circularityError":null,"driftMax":100,"driftMean":99.99528770000004,"maxX":null,"maxY":null,"minX":null,"minY":null,"sectorsReached":0,"turns":0}', '[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]', '');
INSERT INTO runs VALUES (5, '2026-02-01T10:20:00.000Z', 'buttons', 'Pad A', 'pad-a', '', 3, '{"chatter":1,"checked":2,"leftMax":100,"leftRest":0,"rightMax":null,"rightRest":null,"total":3}', '[{"button":0,"chatter":1,"checked":true,"label":"A"},{"button":1,"chatter":0,"checked":false,"label":"B"},{"checked":true,"label":"LT","max":100,"rest":0,"trigger":"left"}]', '');
PRAGMA user_version = 2;
