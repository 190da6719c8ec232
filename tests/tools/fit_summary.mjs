// Decodes a FIT file with Garmin's FIT SDK and prints what the export tests
// compare, as one JSON object:
//   node fit_summary.mjs SDK_DIR FILE
// SDK_DIR holds node_modules/@garmin/fitsdk (scripts/setup installs it).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [sdkDir, file] = process.argv.slice(2);
const sdk = await import(pathToFileURL(join(sdkDir, 'node_modules/@garmin/fitsdk/src/index.js')).href);
const { Decoder, Stream } = sdk;

const stream = Stream.fromBuffer(readFileSync(file));
const decoder = new Decoder(stream);
const isFIT = decoder.isFIT();
const integrity = decoder.checkIntegrity();
const { messages, errors } = decoder.read();
const session = (messages.sessionMesgs || [])[0] || {};
const records = messages.recordMesgs || [];
const last = records[records.length - 1] || {};
const fileId = (messages.fileIdMesgs || [])[0] || {};
console.log(JSON.stringify({
  isFIT,
  integrity,
  errors: errors.map(e => String(e && e.message ? e.message : e)),
  fileType: fileId.type,
  records: records.length,
  laps: (messages.lapMesgs || []).length,
  activities: (messages.activityMesgs || []).length,
  sport: session.sport,
  subSport: session.subSport,
  totalDistance: session.totalDistance,
  totalTimerTime: session.totalTimerTime,
  totalCalories: session.totalCalories,
  maxHeartRate: session.maxHeartRate,
  lastRecordDistance: last.distance,
  lastRecordHeartRate: last.heartRate,
  lastRecordSpeed: last.speed,
  lastRecordPower: last.power,
}));
