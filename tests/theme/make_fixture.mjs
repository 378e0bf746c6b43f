// Writes color_schemes.json: for each of our seed colours, its HCT coordinates and the colour roles
// that the reference implementation of Material Color Utilities derives from it (tonal-spot scheme,
// contrast 0). Run by hand, never in CI:
//
//   npm install --prefix /tmp/mcu @material/material-color-utilities@0.3.0
//   node tests/theme/make_fixture.mjs /tmp/mcu/node_modules/@material/material-color-utilities \
//       > tests/theme/color_schemes.json
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { readFileSync } from 'node:fs';

const packageDir = process.argv[2];
if (!packageDir) {
    console.error('usage: node make_fixture.mjs <path to @material/material-color-utilities>');
    process.exit(2);
}
const version = JSON.parse(readFileSync(join(packageDir, 'package.json'), 'utf8')).version;
if (version !== '0.3.0') {
    console.error(`expected @material/material-color-utilities 0.3.0, found ${version}`);
    process.exit(2);
}
const { Hct, SchemeTonalSpot, hexFromArgb } = await import(pathToFileURL(join(packageDir, 'index.js')).href);

// The roles ColorScheme carries, named as the library's DynamicScheme names them.
const roles = [
    'primary', 'onPrimary', 'primaryContainer', 'onPrimaryContainer', 'inversePrimary',
    'secondary', 'onSecondary', 'secondaryContainer', 'onSecondaryContainer',
    'tertiary', 'onTertiary', 'tertiaryContainer', 'onTertiaryContainer',
    'error', 'onError', 'errorContainer', 'onErrorContainer',
    'background', 'onBackground',
    'surface', 'onSurface', 'surfaceDim', 'surfaceBright',
    'surfaceContainerLowest', 'surfaceContainerLow', 'surfaceContainer', 'surfaceContainerHigh',
    'surfaceContainerHighest', 'surfaceVariant', 'onSurfaceVariant',
    'inverseSurface', 'inverseOnSurface', 'outline', 'outlineVariant', 'shadow', 'scrim', 'surfaceTint',
];

function scheme(seed, isDark) {
    const hct = Hct.fromInt(parseInt(seed.slice(1), 16) | 0xff000000);
    const s = new SchemeTonalSpot(hct, isDark, 0.0);
    const out = {};
    for (const role of roles) {
        out[role] = hexFromArgb(s[role]).toUpperCase();
    }
    return { seed, isDark, hct: { hue: hct.hue, chroma: hct.chroma, tone: hct.tone }, roles: out };
}

// The five themes of the app, by ThemeType.
const themes = [
    ['light', '#2196F3', false],
    ['dark', '#2196F3', true],
    ['purple', '#9C27B0', true],
    ['pink', '#E91E63', false],
    ['green', '#4CAF50', false],
].map(([themeType, seed, isDark]) => ({ themeType, ...scheme(seed, isDark) }));

// Further seeds that reach the corners of the algorithm: no chroma at all, the extremes of tone,
// and the most saturated primaries and secondaries of sRGB.
const seeds = [];
for (const seed of ['#000000', '#FFFFFF', '#808080', '#FF0000', '#FFFF00', '#00FFFF', '#0000FF', '#6750A4']) {
    for (const isDark of [false, true]) {
        seeds.push(scheme(seed, isDark));
    }
}

const fixture = {
    generator: `@material/material-color-utilities ${version}, SchemeTonalSpot, contrast 0`,
    themes,
    seeds,
};
process.stdout.write(JSON.stringify(fixture, null, 2) + '\n');
